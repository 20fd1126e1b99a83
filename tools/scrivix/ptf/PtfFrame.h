#pragma once

#include <cstddef>
#include <vector>

// Where the blocks of a part table file lie, as far as its lines tell without knowing the
// separation character and the delimiter. Lines are counted from 0.
struct PtfFrame {
    enum class Kind { NoBlocks, LogicalParts, DefaultParts };

    struct Block {
        std::size_t partLine = 0;
        std::size_t globalsEnd = 0;  // the global property lines run from partLine + 1 up to here
        std::size_t headerLine = 0;
        std::size_t rowsEnd = 0;  // logical-part blocks: the part rows run from headerLine + 2 up to here
    };

    Kind kind = Kind::NoBlocks;
    std::vector<Block> blocks;
};
