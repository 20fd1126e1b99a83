#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Job.h"
#include "PtfModel.h"

// Lays out the part table file that a job's part-table section writes, in memory, by the writer's
// own block layout (host's PartTableLayout), and compares it with the text of the file that was
// read, line by line: block by block while they agree, and where they part, the lines of the two
// are aligned, so that a line that one of them has and the other not is named alone. No file,
// folder, link or device is made or opened for it.
namespace scrivix::read {

inline constexpr std::size_t kShownDifferences = 10;
// The lines are aligned, so that a line missing or added is one difference: between two lines that
// each text holds once (anchors), where at most this many lines differ; beyond, they are compared
// one by one up to the next anchor.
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

// expected: the file's text with LF line ends; marks: the writer's marks of the job. The tables of
// the job's logical parts stay the job's, as the writer leaves them; the job's globals are
// installed for the property template.
Regeneration checkRegeneration(job::Job& job, const ptf::PtfModel::Marks& marks, std::string_view expected);

}  // namespace scrivix::read
