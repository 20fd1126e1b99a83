#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtfFrame.h"
#include "PtfHeaderLineReader.h"
#include "PtfModel.h"

namespace scrivix::ptf {

class PtfLines;

// Finds the separation character and the delimiter that a file's blocks were written with. In a
// logical-part block the separation character opens the header's first entry (or, without key and
// injected entries, the first additional value of a part row) and the delimiter stands between an
// entry's padding and the next entry; in default part blocks the separation character encloses
// every part name, and the delimiter stands between blanks among the names. Each pair of them that
// reads every header is a reading; those that read the first part rows as well come first. A mark
// given on the command line is taken as it is; one that no line shows stays the writer's default.
class PtfMarksRecognizer {
public:
    PtfMarksRecognizer(const PtfLines& lines, const PtfFrame& frame, std::optional<std::string> separation,
                       std::optional<std::string> delimiter);

    // The readings that the lines allow, the likeliest first; at least one.
    std::vector<PtfModel::Marks> candidates() const;

private:
    // A reading of the logical-part blocks, and how well its marks read their first part rows.
    struct Fit {
        PtfModel::Marks marks;
        bool rowsRead = false;
        // In the headers: a delimiter that is not the file's splits fewer entries, a separation
        // character read too short shows empty names.
        std::size_t entries = 0;
        std::size_t emptyNames = 0;
        // Names that hold the separation character: a reading whose names hold none is the file's
        // where there is one, since a name that holds it may take in what follows it.
        std::size_t namesHoldingIt = 0;
        bool delimiterShown = false;  // a header shows the delimiter: it may hold blanks of its own
    };

    std::vector<PtfModel::Marks> logicalCandidates() const;
    std::vector<PtfModel::Marks> defaultCandidates() const;
    // What the lines show that may be the separation character, the likeliest first.
    std::vector<std::string> separationsShown() const;
    // What the headers show that may be the delimiter with a separation character.
    std::vector<std::string> delimitersShown(const std::string& separation) const;
    // Whether the marks read every block's header; fit tells whether they read its first part rows
    // too, and how many names of the headers they read empty.
    bool fitsLogicalBlocks(Fit& fit) const;
    std::vector<std::string> separationsOpening(std::string_view text) const;
    std::vector<std::string> separationsClosing(std::string_view row) const;
    std::vector<std::string> bordersOfPartNames() const;
    std::vector<std::string> delimitersAmongNames() const;
    PtfModel::Marks givenOrDefault() const;

    const PtfLines& lines;
    const PtfFrame& frame;
    std::optional<std::string> separation;
    std::optional<std::string> delimiter;
};

}  // namespace scrivix::ptf
