#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Job.h"

namespace scrivix::job {

// The cells of a logical part's table in the plain layout that the writer writes into the lines of
// its block: the names of row 0 in the key, injected and additional columns; the default of an
// optional key property in row 1; and in every part row, from the first part row on, the comment and
// the key, injected and additional cells. (The rows before the first part row are measured, not
// written.) Negative columns read as empty.
class WrittenCells {
public:
    struct Cell {
        std::size_t row;
        std::size_t column;
        char character;  // the first one that a line cannot hold
    };

    explicit WrittenCells(const Job::LogicalPart& part);

    // The first cell, from row from on, that holds a character a line cannot hold.
    std::optional<Cell> firstUnwritable(std::size_t from) const;
    // The part rows, from row from on, whose written cells are all empty while column 0, which the
    // writer never reads, holds text: they are written as empty part rows.
    std::vector<std::size_t> emptyRowsWithText(std::size_t from) const;

private:
    std::vector<std::size_t> propertyColumns() const;
    bool optional(std::size_t column) const;

    const Job::LogicalPart& part;
    std::vector<std::size_t> columns;  // of the properties, the comment's among them
};

}  // namespace scrivix::job
