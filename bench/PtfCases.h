#pragma once

// The part-table writer's cases: one logical part of 1,000 to 1,000,000 rows into /dev/null and the
// largest into a real file (big.ptf of the run's folder, which the reader's case reads), 300 injected
// columns, 10,000 parts into one file and into a file per part file name, and 10,000 default part
// names from a template of 1,000 properties.

namespace bench {

void addPtfCases();

}  // namespace bench
