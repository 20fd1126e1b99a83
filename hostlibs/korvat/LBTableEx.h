#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "KorvatExport.h"
#include "LBObject.h"

class LBString;

// A grid of text cells, rows and columns counted from 0. Rows may have different numbers of cells.
// A cell outside the grid reads as an empty text; setCell outside it grows the grid.
//
// The cells are kept in blocks of consecutive rows, each block holding the bytes of all its cells
// in one buffer, and for each cell its place there, its size and whether it holds anything but
// ASCII (whose character count is then its size), so that a table of millions of cells is a few
// buffers rather than a string per cell, and reading a cell is one copy. A table built on another
// thread can be moved onto the end of this one whole (appendRows), without copying its cells.
class KORVAT_API LBTableEx : public LBObject {
public:
    LBTableEx();
    LBTableEx(const LBTableEx& other);
    LBTableEx& operator=(const LBTableEx& other);
    ~LBTableEx() override;

    // The number of the last row; 0 for a table without rows.
    unsigned int getLastRowId() const;
    unsigned int getRowCount() const;
    // Replaces the content of text with the cell's text.
    void getCell(unsigned int row, int column, LBString& text) const;
    // Stores the text in the cell; a negative column is ignored.
    void setCell(unsigned int row, int column, const LBString& text);
    void setCell(unsigned int row, int column, const char* text, std::size_t byteLength);
    // Appends a row of cells; each ends at its first NUL, as every text does.
    void addRow(std::vector<std::string>&& cells);
    // Appends a row without cells, which addCell then fills.
    void addRow();
    // Appends a cell to the last row (to a new row when the table has none). The text ends at its
    // first NUL, as every text does.
    void addCell(const char* text, std::size_t byteLength);
    // Moves every row of other, in order, onto the end of this table; other is left without rows.
    void appendRows(LBTableEx& other);
    // Room for this many more rows, cells and bytes of cell text, so that a table whose size is
    // known is not grown step by step.
    void reserve(std::size_t rows, std::size_t cells, std::size_t bytes);
    void reserveRows(unsigned int rows);

    const char* getClassName() const override;

private:
    struct Block;

    // addCell for a cell of any size and bytes.
    void addAnyCell(const char* text, std::size_t byteLength);
    Block& lastBlock();
    Block& blockForNewCell(std::size_t byteLength);
    const Block* blockOf(unsigned int row) const;
    const Block* earlierBlockOf(unsigned int row) const;
    Block* blockOf(unsigned int row);

#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<Block> blocks;  // in row order; each starts where the one before ends
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    unsigned int rowCount;
};
