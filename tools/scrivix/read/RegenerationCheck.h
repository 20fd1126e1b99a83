#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Job.h"

// Runs the part-table writer on a job, as `scrivix run` does, into a target that keeps nothing,
// and compares the text it writes with the text of the file that was read, line by line.
class RegenerationCheck {
public:
    static constexpr std::size_t kShownDifferences = 10;

    struct Difference {
        std::size_t line;        // index of the line
        std::size_t byteInLine;  // where the file's line and the written one part
        enum class Kind { Differs, MissingFromFile, NotWritten } kind;
    };

    struct Result {
        bool exact = false;
        std::size_t differingLines = 0;
        std::vector<Difference> first;  // the first kShownDifferences of them
    };

    // expected: the file's text with LF line ends. The job's part-table section is used up.
    static Result compare(Job&& job, std::string_view expected);

private:
    static Result compareLines(std::string_view written, std::string_view expected);
};
