#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Job.h"

// Runs the part-table writer on a job, as `scrivix run` does, into a target that keeps nothing,
// and compares the text it writes with the text of the file that was read, line by line: the lines
// of the two are aligned, so that a line that one of them has and the other not is named alone.
namespace scrivix::read {

inline constexpr std::size_t kShownDifferences = 10;
// The lines are aligned, so that a line missing or added is one difference, where at most this many
// lines differ; beyond, they are compared one by one.
inline constexpr long long kMostEdits = 2000;

struct Regeneration {
    struct Difference {
        std::size_t line;        // index of the line
        std::size_t byteInLine;  // where the file's line and the written one part
        enum class Kind { Differs, MissingFromFile, NotWritten } kind;
    };

    bool exact = false;
    std::size_t differingLines = 0;
    std::vector<Difference> first;  // the first kShownDifferences of them
};

// expected: the file's text with LF line ends. The job's part-table section is used up.
Regeneration checkRegeneration(job::Job&& job, std::string_view expected);

}  // namespace scrivix::read
