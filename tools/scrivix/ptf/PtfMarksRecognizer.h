#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtfFrame.h"
#include "PtfModel.h"

class PtfLines;

// Finds the separation character and the delimiter that a file's blocks were written with. In a
// logical-part block the separation character opens the header's first entry (or, without key and
// injected entries, the first additional value of a part row) and the delimiter stands between an
// entry's padding and the next entry; in default part blocks the separation character encloses
// every part name, and the delimiter stands between blanks among the names. A mark given on the
// command line is taken as it is; one that no line shows stays the writer's default.
class PtfMarksRecognizer {
public:
    PtfMarksRecognizer(const PtfLines& lines, const PtfFrame& frame, std::optional<std::string> separation,
                       std::optional<std::string> delimiter);

    // The readings that the lines allow, the likeliest first; at least one.
    std::vector<PtfModel::Marks> candidates() const;

private:
    std::vector<PtfModel::Marks> logicalCandidates() const;
    std::vector<PtfModel::Marks> defaultCandidates() const;
    // What the lines show that may be the separation character, the likeliest first.
    std::vector<std::string> separationsShown() const;
    // Whether the marks read every block; a delimiter found goes into marks, with the blanks that
    // stood before it.
    bool fitsLogicalBlocks(PtfModel::Marks& marks, std::size_t& blanksBeforeDelimiter) const;
    std::vector<std::string> separationsOpening(std::string_view text) const;
    std::vector<std::string> separationsClosing(std::string_view row) const;
    std::vector<std::string> bordersOfPartNames() const;
    std::string delimiterAmongNames() const;
    PtfModel::Marks givenOrDefault() const;

    const PtfLines& lines;
    const PtfFrame& frame;
    std::optional<std::string> separation;
    std::optional<std::string> delimiter;
};
