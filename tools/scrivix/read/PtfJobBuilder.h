#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Job.h"
#include "LBTableEx.h"
#include "PtfModel.h"

// Makes the job that writes a file that was read: one part-table section into outputName with
// overwriting allowed; the marks in the global data where they are not the writer's defaults; the
// logical parts, or the property template and the default part names. The model's blocks are
// moved into the job; what the job cannot hold is added to its problems.
namespace scrivix::read {

class LogicalPartBuilder;

// A table of at least this many part rows is made, and its CSV text, in two pieces at once.
inline constexpr std::size_t kRowsForTwoPieces = 100000;

struct BuiltJob {
    BuiltJob();
    BuiltJob(BuiltJob&&) noexcept;
    BuiltJob& operator=(BuiltJob&&) noexcept;
    ~BuiltJob();

    // The CSV text of each logical part's table, in order, made from the job's table: once, for the
    // reading that is kept.
    std::vector<std::string> tables();

    job::Job job;
    // What makes each logical part's table and its CSV text.
    std::vector<std::unique_ptr<LogicalPartBuilder>> parts;
    // The columns given cells that no line shows, to be as wide as the file shows them.
    std::size_t widened = 0;
    // Every column that a delimiter follows is widened: one blank more in the delimiter might read
    // the file without widening.
    bool delimitedAllWidened = false;
    // What makes the model no job: a header of more entries than a job's column range holds.
    std::optional<ptf::PtfModel::Problem> fault;
};

// piece: the least part rows of a table made in two pieces at once (LogicalPartBuilder).
BuiltJob buildJob(ptf::PtfModel& model, const std::string& outputName, std::size_t piece = kRowsForTwoPieces);
// The same, the model left as it is: its blocks are copied, and what the job cannot hold is added to
// problems.
BuiltJob buildJob(const ptf::PtfModel& model, const std::string& outputName,
                  std::vector<ptf::PtfModel::Problem>& problems);

}  // namespace scrivix::read
