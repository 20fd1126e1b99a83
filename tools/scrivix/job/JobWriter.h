#pragma once

#include <string>
#include <vector>

#include "Job.h"

namespace scrivix::job {

// The text of a job file as a person would write it, which JobLoader reads back into the same job:
// two blanks of indentation a level, and what is short enough on one line. It writes what a job read
// from a part table file holds: the global data, the templates and the part-table section, whose
// logical parts name their tables by path.
class JobWriter {
public:
    // job must hold a part-table section with a file; tablePaths: the path of each logical part's
    // table, in the order of the parts.
    static std::string text(const Job& job, const std::vector<std::string>& tablePaths);
};

}  // namespace scrivix::job
