#pragma once

// The command-line host's reader of part table files in process: what `scrivix read` does with the
// file of ptf_file/1000000 before it checks its job.

namespace bench {

void addReaderCases();

}  // namespace bench
