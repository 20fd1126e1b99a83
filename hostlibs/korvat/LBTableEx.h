#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // The most bytes that one cell holds (its text before the first NUL): 2,147,483,647. A longer
    // cell is refused with std::length_error ("LBTableEx: cell too long") and the table stays as it
    // was; a reader that may meet such a cell checks it against this before it hands it over.
    static constexpr std::size_t longestCell = 0x7FFFFFFF;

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

    class CellAppender;

private:
    struct Block;
    class ShortText;

    // Where a cell's text lies in the bytes of its block. A cell's character count is its size, unless
    // the top bit of size is set (the cell holds multi-byte UTF-8): the count is then kept in the four
    // bytes before the text.
    struct CellPlace {
        std::uint32_t start;
        std::uint32_t size;
    };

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

// The bytes of a text of at most 16 bytes, loaded into two words: for 8 bytes or more the first and
// the last eight, for 4 to 7 the first and the last four, for fewer each byte (the first, the middle
// and the last), so that every byte is in a word and no byte past the text is read. The words then
// tell whether the text holds a NUL or a byte beyond ASCII, and are stored as they were loaded.
class LBTableEx::ShortText {
public:
    static constexpr std::size_t most = 16;

    ShortText(const char* text, std::size_t size) : size(size)
    {
        if (size >= 8) {
            std::memcpy(&head, text, 8);
            std::memcpy(&tail, text + size - 8, 8);
            tested = head | tail;
            zeros = zeroLanes(head) | zeroLanes(tail);
        } else if (size >= 4) {
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, text, 4);
            std::memcpy(&last, text + size - 4, 4);
            head = first;
            tail = last;
            tested = head | (tail << 32);
            zeros = zeroLanes(tested);
        } else if (size > 0) {
            const auto first = static_cast<unsigned char>(text[0]);
            const auto middle = static_cast<unsigned char>(text[size / 2]);
            const auto last = static_cast<unsigned char>(text[size - 1]);
            head = first | (std::uint64_t{middle} << 8) | (std::uint64_t{last} << 16);
            tested = head;
            zeros = zeroLanes(head | 0x0101010101000000ULL);  // the lanes past the three bytes are no NUL
        }
    }

    bool isPlainAscii() const { return ((tested & highBits) | (zeros & highBits)) == 0; }

    void storeTo(char* to) const
    {
        if (size >= 8) {
            std::memcpy(to, &head, 8);
            std::memcpy(to + size - 8, &tail, 8);
        } else if (size >= 4) {
            const auto first = static_cast<std::uint32_t>(head);
            const auto last = static_cast<std::uint32_t>(tail);
            std::memcpy(to, &first, 4);
            std::memcpy(to + size - 4, &last, 4);
        } else if (size > 0) {
            to[0] = static_cast<char>(head & 0xFF);
            to[size / 2] = static_cast<char>((head >> 8) & 0xFF);
            to[size - 1] = static_cast<char>((head >> 16) & 0xFF);
        }
    }

private:
    static constexpr std::uint64_t highBits = 0x8080808080808080ULL;

    // The high bit of every lane that is 0, and perhaps of a lane above a 0 one, which is enough
    // to tell that there is a 0.
    static std::uint64_t zeroLanes(std::uint64_t word) { return (word - 0x0101010101010101ULL) & ~word; }

    std::size_t size;
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint64_t tested = 0;
    std::uint64_t zeros = 0;
};

// Adds cells to the end of a table faster than addCell, for a reader that adds millions of them:
// it holds the room of the table's last block between its calls, so that a short cell of ASCII is
// stored without a call. While it is open, the table is changed through it alone; close, which the
// destructor calls too, hands the cells over and must come before any other use of the table.
class KORVAT_API LBTableEx::CellAppender {
public:
    explicit CellAppender(LBTableEx& table);
    ~CellAppender();
    CellAppender(const CellAppender&) = delete;
    CellAppender& operator=(const CellAppender&) = delete;

    // As the table's addRow() and addCell.
    void addRow();
    void add(const char* text, std::size_t byteLength)
    {
        if (byteLength <= ShortText::most && cellsUsed < cellsLimit && byteLength <= bytesLimit - bytesUsed) {
            const ShortText shortText(text, byteLength);
            if (shortText.isPlainAscii()) {
                shortText.storeTo(bytes + bytesUsed);
                cells[cellsUsed] =
                    CellPlace{static_cast<std::uint32_t>(bytesUsed), static_cast<std::uint32_t>(byteLength)};
                ++cellsUsed;
                bytesUsed += byteLength;
                return;
            }
        }
        addThroughTable(text, byteLength);
    }
    void close();

private:
    void addThroughTable(const char* text, std::size_t byteLength);
    // The room of the last block, where the last row ends the block's cells.
    void takeRoom();

    LBTableEx& table;
    bool holding = false;
    char* bytes = nullptr;
    std::size_t bytesUsed = 0;
    std::size_t bytesLimit = 0;
    CellPlace* cells = nullptr;
    std::size_t cellsUsed = 0;
    std::size_t cellsLimit = 0;
    std::size_t cellsTaken = 0;  // the block's cells when the room was taken
};
