#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "PtfModel.h"

namespace scrivix::ptf {

// Where the blocks of a part table file lie, as far as its lines tell without knowing the
// separation character and the delimiter, and what of the frame's lines the writer does not write
// (blanks at a line's end, a missing empty line, a byte-order mark). Lines are counted from 0.
struct PtfFrame {
    enum class Kind { NoBlocks, LogicalParts, DefaultParts };

    struct Block {
        std::size_t partLine = 0;
        std::size_t globalsEnd = 0;  // the global property lines run from partLine + 1 up to here
        std::size_t headerLine = 0;
        std::string_view header;  // the header line without blanks at its end
        // Logical-part blocks: the part rows are the lines from headerLine + 2 up to here, but for
        // the empty lines among them (emptyRowLines, ascending), which the writer never writes.
        std::size_t rowsEnd = 0;
        std::vector<std::size_t> emptyRowLines;
    };

    Kind kind = Kind::NoBlocks;
    std::vector<Block> blocks;
    std::vector<PtfModel::Problem> problems;
};

}  // namespace scrivix::ptf
