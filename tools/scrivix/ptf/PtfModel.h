#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CellRows.h"
#include "PtfSyntax.h"
#include "WidthEvidence.h"

namespace scrivix::ptf {

// What the reader took from a part table file, before it becomes a job: the texts the lines show,
// and what their padding tells of the column widths.
struct PtfModel {
    using NameValues = std::vector<std::pair<std::string, std::string>>;

    // The texts that enclose names and values, and that separate the entries of a section.
    struct Marks {
        std::string separation = PtfSyntax::kDefaultSeparationChar;
        std::string delimiter = PtfSyntax::kDefaultDelimiterChar;
    };

    // Something of a line that the writer does not write, with the place where it starts.
    struct Problem {
        std::size_t line;  // index of the line
        std::size_t byteInLine;
        std::string text;
        bool unclosed = false;  // a separation character that the line does not close
    };

    struct KeyHeading {
        std::string name;  // as the header line shows it
        bool optional = false;
        std::string defaultValue;  // as the header line shows it; empty for an optional one without
    };

    // The additional pairs of a part row: its entries in LogicalBlock::pairNames.
    struct Pairs {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // One logical-part block. The cells of a part row: 0 the text of a line that could not be
    // split (else empty), 1 the comment, then the key and the injected texts as the line shows
    // them, then the additional values in the line's order (their columns are known only once all
    // rows are read).
    struct LogicalBlock {
        std::size_t partLine = 0;
        std::string name;
        std::optional<NameValues> globalProperties;
        std::size_t headerLine = 0;
        std::vector<KeyHeading> keys;
        std::vector<std::string> injected;
        std::size_t firstRowLine = 0;
        // The line of each part row, where empty lines stand among them; empty where the rows are
        // the lines from firstRowLine on.
        std::vector<std::size_t> rowLines;
        CellRows rows;
        std::vector<Pairs> pairs;            // of each row
        std::vector<std::size_t> pairNames;  // of every row's pairs: indexes into additionalNames
        std::vector<std::string> additionalNames;
        std::vector<WidthEvidence> widths;  // of the key columns, then of the injected columns
        // What the writer's measuring pass takes from the part rows' texts in each column, key
        // columns then injected ones: the most characters, with the marks it adds.
        std::vector<long long> measured;
    };

    struct DefaultBlock {
        std::size_t partLine = 0;
        std::string name;
        std::size_t endLine = 0;   // the line END_PART
        bool fromTemplate = true;  // the property template of the first block writes it
    };

    // What the first default block shows of the property template that writes it: its global
    // property lines, its key entries with their values (empty for none) and its injected entries,
    // each kind in its order, which is all that the block shows.
    struct PropertyTemplate {
        NameValues globals;
        NameValues keys;
        std::vector<std::string> injected;
    };

    Marks marks;
    std::vector<LogicalBlock> logicalBlocks;
    std::vector<DefaultBlock> defaultBlocks;
    // The property template of the default blocks: every default block of a file comes from one.
    PropertyTemplate propertyTemplate;
    std::vector<Problem> problems;
};

}  // namespace scrivix::ptf
