#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Job.h"

// Runs the part-table writer on a job, as `scrivix run` does, into a target that keeps nothing,
// and compares the text it writes with the text of the file that was read, line by line.
namespace scrivix::read {

inline constexpr std::size_t kShownDifferences = 10;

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
Regeneration checkRegeneration(Job&& job, std::string_view expected);

}  // namespace scrivix::read
