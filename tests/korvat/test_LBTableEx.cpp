#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "LBString.h"
#include "LBTableEx.h"

namespace {

std::string cellText(const LBTableEx& table, unsigned int row, int column)
{
    LBString text("stale");
    table.getCell(row, column, text);
    return std::string(text.getChar(), text.getByteLength());
}

TEST(LBTableEx, EmptyTableHasLastRowZeroAndReadsEmpty)
{
    const LBTableEx table;
    EXPECT_EQ(table.getLastRowId(), 0u);
    EXPECT_EQ(table.getRowCount(), 0u);
    EXPECT_EQ(cellText(table, 0, 0), "");
}

TEST(LBTableEx, CellsOutsideTheGridReadEmpty)
{
    LBTableEx table;
    table.addRow({"key", "comment", "R1"});
    table.addRow({"only"});
    struct Case {
        unsigned int row;
        int column;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, 0, "key"}, {0, 2, "R1"}, {1, 0, "only"},       {0, 3, ""},       {1, 1, ""},
        {0, -1, ""},   {2, 0, ""},   {4000000000u, 0, ""}, {1, 1 << 30, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellText(table, c.row, c.column), c.expected) << c.row << "," << c.column;
    }
    EXPECT_EQ(table.getLastRowId(), 1u);
}

TEST(LBTableEx, SetCellGrowsTheGrid)
{
    LBTableEx table;
    table.setCell(2, 3, LBString("10k\xCE\xA9"));
    EXPECT_EQ(table.getRowCount(), 3u);
    EXPECT_EQ(table.getLastRowId(), 2u);
    EXPECT_EQ(cellText(table, 2, 3), "10k\xCE\xA9");
    EXPECT_EQ(cellText(table, 2, 0), "");
    EXPECT_EQ(cellText(table, 0, 0), "");

    table.setCell(2, 3, LBString(""));
    EXPECT_EQ(cellText(table, 2, 3), "");
    // A cell's text ends at a NUL byte, like every string's.
    table.setCell(0, 1, "ab\0c", 4);
    EXPECT_EQ(cellText(table, 0, 1), "ab");
}

TEST(LBTableEx, NegativeColumnIsIgnored)
{
    LBTableEx table;
    table.setCell(5, -1, LBString("lost"));
    EXPECT_EQ(table.getRowCount(), 0u);
    table.addRow({"a"});
    table.setCell(0, -2, LBString("lost"));
    EXPECT_EQ(cellText(table, 0, 0), "a");
    EXPECT_EQ(table.getRowCount(), 1u);
}

TEST(LBTableEx, GetCellCountsTheCellsCharacters)
{
    LBTableEx table;
    table.addRow({"\xC2\xB1"
                  "5%",
                  "R12"});
    LBString text("\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9");
    table.getCell(0, 0, text);
    EXPECT_EQ(text.getLength(), 3);
    table.getCell(0, 1, text);
    EXPECT_EQ(text.getLength(), 3);
    EXPECT_STREQ(text.getChar(), "R12");
}

// The table keeps each cell's character count beside its text: the count read back must follow
// every way a cell gets its text, and a string read into before must not keep its old count.
TEST(LBTableEx, KeptCountsFollowEveryChange)
{
    LBTableEx table;
    table.addRow({std::string("ab\0\xCE\xA9", 4), "\xE9\x9B\xBB\xE6\xBA\x90", "plain"});
    table.setCell(0, 2, LBString("\xC2\xB1"));  // replaced by a shorter text of another count
    table.setCell(1, 4, "x\xCE\xA9\0tail", 8);  // a new row, grown to five cells
    LBString copied;
    table.getCell(0, 1, copied);
    table.setCell(3, 0, copied);  // a cell's text stored again, in a row the grid grows to
    struct Case {
        unsigned int row;
        int column;
        std::string text;
        int characters;
    };
    const std::vector<Case> cases = {
        {0, 0, "ab", 2},
        {0, 1, "\xE9\x9B\xBB\xE6\xBA\x90", 2},
        {0, 2, "\xC2\xB1", 1},
        {1, 4, "x\xCE\xA9", 2},
        {1, 0, "", 0},
        {1, 3, "", 0},
        {3, 0, "\xE9\x9B\xBB\xE6\xBA\x90", 2},
        {2, 0, "", 0},
    };
    LBString text("a longer text read into first, with its own count");
    for (const Case& c : cases) {
        table.getCell(c.row, c.column, text);
        EXPECT_EQ(std::string(text.getChar(), text.getByteLength()), c.text) << c.row << "," << c.column;
        EXPECT_EQ(text.getLength(), c.characters) << c.row << "," << c.column;
    }
}

// Short cells are taken by loads of two words whose shape depends on the size: for every size up to
// a little past the longest such cell, a plain text, one with a byte beyond ASCII and one with a NUL
// at each place must read back as their bytes up to the NUL, with their counts.
TEST(LBTableEx, CellsOfEverySizeReadBackWithTheirCounts)
{
    struct Case {
        std::string text;
        std::string expected;
        int characters;
    };
    std::vector<Case> cases;
    for (std::size_t size = 0; size <= 18; ++size) {
        std::string plain;
        for (std::size_t i = 0; i < size; ++i) {
            plain += static_cast<char>('a' + i);
        }
        cases.push_back({plain, plain, static_cast<int>(size)});
        for (std::size_t at = 0; at < size; ++at) {
            std::string high = plain;
            high[at] = '\xFF';  // no UTF-8 sequence: one character of its own
            cases.push_back({high, high, static_cast<int>(size)});
            std::string nul = plain;
            nul[at] = '\0';
            cases.push_back({nul, plain.substr(0, at), static_cast<int>(at)});
        }
    }
    LBTableEx table;
    table.addRow();
    for (const Case& c : cases) {
        table.addCell(c.text.data(), c.text.size());
    }
    LBString text("a longer text read into first, with its own count");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        table.getCell(0, static_cast<int>(i), text);
        EXPECT_EQ(std::string(text.getChar(), text.getByteLength()), cases[i].expected) << i;
        EXPECT_EQ(text.getLength(), cases[i].characters) << i;
    }
}

// Every cell of a table, rows as their cells joined by "|" with each cell's character count.
std::vector<std::string> cellsOf(const LBTableEx& table, int columns)
{
    std::vector<std::string> rows;
    LBString text;
    for (unsigned int r = 0; r < table.getRowCount(); ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            table.getCell(r, c, text);
            row += std::string(text.getChar(), text.getByteLength()) + "#" + std::to_string(text.getLength()) + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// A table of rows rows of three cells, some of them multi-byte UTF-8, cell by cell.
void fill(LBTableEx& table, const std::string& prefix, unsigned int rows)
{
    for (unsigned int r = 0; r < rows; ++r) {
        table.addRow();
        const std::string cells[] = {prefix + std::to_string(r), r % 3 == 0 ? "\xCE\xA9" + std::to_string(r) : "",
                                     std::string(r % 40, 'x')};
        for (const std::string& cell : cells) {
            table.addCell(cell.data(), cell.size());
        }
    }
}

// Cells added through an appender make the table that addRow and addCell make: short and long cells,
// multi-byte UTF-8, NULs, empty rows, rows on a table without room made ahead (so that the room in
// hand runs out again and again) and on one with room, and the table read while rows still follow.
TEST(LBTableEx, AnAppenderAddsTheCellsAddCellAdds)
{
    std::vector<std::vector<std::string>> rows;
    for (unsigned int r = 0; r < 300; ++r) {
        std::vector<std::string> row;
        for (unsigned int c = 0; c < r % 7; ++c) {
            const unsigned int pick = r * 7 + c;
            std::string cell = std::string(pick % 23, static_cast<char>('a' + pick % 26));
            if (pick % 5 == 0) {
                cell += "\xC2\xB1";
            }
            if (pick % 11 == 0) {
                cell += std::string("\0tail", 5);
            }
            if (pick % 13 == 0) {
                cell += "\xFF";
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved);
        LBTableEx expected;
        LBTableEx appended;
        if (reserved) {
            appended.reserve(rows.size(), 2000, 20000);
        }
        {
            LBTableEx::CellAppender cells(appended);
            for (const auto& row : rows) {
                expected.addRow();
                cells.addRow();
                for (const std::string& cell : row) {
                    expected.addCell(cell.data(), cell.size());
                    cells.add(cell.data(), cell.size());
                }
            }
        }
        ASSERT_EQ(appended.getRowCount(), expected.getRowCount());
        EXPECT_EQ(cellsOf(appended, 8), cellsOf(expected, 8));
    }
}

// The first cell of a table without rows starts a row, as addCell does.
TEST(LBTableEx, AnAppenderOnATableWithoutRowsStartsOne)
{
    LBTableEx table;
    {
        LBTableEx::CellAppender cells(table);
        cells.add("a", 1);
        cells.add("bc", 2);
    }
    EXPECT_EQ(cellsOf(table, 3), std::vector<std::string>({"a#1|bc#2|#0|"}));
}

TEST(LBTableEx, AppendedRowsFollowInOrderAndLeaveTheOtherTableEmpty)
{
    LBTableEx first;
    LBTableEx second;
    LBTableEx whole;
    fill(first, "a", 50);
    fill(second, "b", 70);
    fill(whole, "a", 50);
    fill(whole, "b", 70);
    first.appendRows(second);
    EXPECT_EQ(first.getRowCount(), 120u);
    EXPECT_EQ(cellsOf(first, 4), cellsOf(whole, 4));
    EXPECT_EQ(second.getRowCount(), 0u);
    EXPECT_EQ(cellText(second, 0, 0), "");

    // The table goes on growing after the appended rows, and cells of both parts can be stored again.
    first.addRow({"c0", "\xE2\x82\xAC"});
    whole.addRow({"c0", "\xE2\x82\xAC"});
    for (LBTableEx* table : {&first, &whole}) {
        table->setCell(10, 1,
                       LBString("\xC2\xB1"
                                "5%"));
        table->setCell(100, 0, LBString("a longer text than the cell held before"));
        table->setCell(119, 5, LBString("grown"));
        table->addCell("tail", 4);
    }
    EXPECT_EQ(cellsOf(first, 7), cellsOf(whole, 7));

    // Nothing to append, or nothing to append to.
    LBTableEx empty;
    first.appendRows(empty);
    EXPECT_EQ(first.getRowCount(), 121u);
    empty.appendRows(first);
    EXPECT_EQ(empty.getRowCount(), 121u);
    EXPECT_EQ(cellsOf(empty, 7), cellsOf(whole, 7));
}

// The cells of a row lie next to each other: a row that grows moves its cells to the end, and the
// last row, whose cells then no longer end the table, moves too before it gets another cell.
TEST(LBTableEx, GrowingAnEarlierRowKeepsEveryRowWhole)
{
    LBTableEx table;
    table.addRow({"a", "b"});
    table.addRow({"c"});
    table.addRow({"d", "e"});
    table.setCell(0, 4, LBString("f"));
    table.addCell("g", 1);
    table.setCell(1, 2, LBString("h\xCE\xA9"));
    table.addCell("i", 1);
    EXPECT_EQ(cellsOf(table, 6), (std::vector<std::string>{"a#1|b#1|#0|#0|f#1|#0|", "c#1|#0|h\xCE\xA9#2|#0|#0|#0|",
                                                           "d#1|e#1|g#1|i#1|#0|#0|"}));
}

// A text stored again takes the cell's place when it needs no more room, else goes to the end of
// the bytes; either way the cell and its neighbours read as stored, with their counts.
TEST(LBTableEx, StoredAgainACellReadsAsStoredAndLeavesItsNeighbours)
{
    struct Case {
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"plain text", "short"},           {"plain text", ""},
        {"", "grown from nothing"},        {"plain", "\xCE\xA9\xCE\xA9"},
        {"\xCE\xA9\xCE\xA9x", "\xC2\xB1"}, {"\xCE\xA9\xCE\xA9x", "abcd"},
        {"\xCE\xA9", "\xCE\xA9 and more"}, {"abc", "abc"},
    };
    for (const Case& c : cases) {
        LBTableEx table;
        table.addRow({"left", c.before, "right\xC2\xB1"});
        table.addRow({"below"});
        table.setCell(0, 1, LBString(c.after.c_str()));
        EXPECT_EQ(
            cellsOf(table, 3),
            (std::vector<std::string>{"left#4|" + c.after + "#" +
                                          std::to_string(LBString(c.after.c_str()).getLength()) + "|right\xC2\xB1#6|",
                                      "below#5|#0|#0|"}))
            << c.before << " -> " << c.after;
    }
}

TEST(LBTableEx, ACopyIsIndependent)
{
    LBTableEx table;
    fill(table, "r", 30);
    LBTableEx copy(table);
    const std::vector<std::string> before = cellsOf(table, 4);
    copy.setCell(3, 0, LBString("changed"));
    copy.addRow({"new"});
    EXPECT_EQ(cellsOf(table, 4), before);
    EXPECT_EQ(cellText(copy, 3, 0), "changed");
    EXPECT_EQ(copy.getRowCount(), 31u);
    table = copy;
    EXPECT_EQ(cellsOf(table, 4), cellsOf(copy, 4));
}

// Tables share nothing: two built at once on two threads, then one moved onto the other, read as one
// built on one thread.
TEST(LBTableEx, TablesBuiltOnTwoThreadsAppendAsOne)
{
    LBTableEx first;
    LBTableEx second;
    std::thread other([&second] { fill(second, "b", 5000); });
    fill(first, "a", 5000);
    other.join();
    first.appendRows(second);
    LBTableEx whole;
    fill(whole, "a", 5000);
    fill(whole, "b", 5000);
    EXPECT_EQ(cellsOf(first, 3), cellsOf(whole, 3));
}

#if defined(__linux__)

// Text of one byte more than a cell holds, followed by a NUL, without memory of that size: one piece
// of memory mapped again and again, then a page of zeros.
class TextLongerThanACell {
public:
    TextLongerThanACell()
    {
        const int piece = ::memfd_create("cell-piece", MFD_CLOEXEC);
        EXPECT_GE(piece, 0);
        EXPECT_EQ(::ftruncate(piece, pieceSize), 0);
        void* filled = ::mmap(nullptr, pieceSize, PROT_READ | PROT_WRITE, MAP_SHARED, piece, 0);
        EXPECT_NE(filled, MAP_FAILED);
        std::memset(filled, 'x', pieceSize);
        ::munmap(filled, pieceSize);
        const long page = ::sysconf(_SC_PAGESIZE);
        total = size() + static_cast<std::size_t>(page);
        void* all = ::mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        EXPECT_NE(all, MAP_FAILED);
        base = static_cast<char*>(all);
        for (std::size_t at = 0; at < size(); at += pieceSize) {
            EXPECT_NE(::mmap(base + at, pieceSize, PROT_READ, MAP_SHARED | MAP_FIXED, piece, 0), MAP_FAILED);
        }
        ::close(piece);
    }
    ~TextLongerThanACell() { ::munmap(base, total); }
    TextLongerThanACell(const TextLongerThanACell&) = delete;
    TextLongerThanACell& operator=(const TextLongerThanACell&) = delete;

    const char* text() const { return base; }
    static constexpr std::size_t size() { return LBTableEx::longestCell + 1; }

private:
    static constexpr std::size_t pieceSize = std::size_t{16} << 20;  // a divisor of size()
    char* base = nullptr;
    std::size_t total = 0;
};

// A cell longer than a cell holds is refused, whichever way it comes, and the table stays as it was:
// no row made for it, no cell of it stored. Each way scans the 2 GiB once.
TEST(LBTableEx, CellLongerThanACellHoldsIsRefusedAndTheTableStaysAsItWas)
{
    const TextLongerThanACell longText;
    for (const bool throughAnAppender : {false, true}) {
        // Without rows, addCell would make one for the cell; the appender adds to the last row.
        SCOPED_TRACE(throughAnAppender ? "an appender on a table with a row" : "addCell on a table without rows");
        LBTableEx table;
        if (throughAnAppender) {
            table.addRow({"a"});
            LBTableEx::CellAppender appender(table);
            EXPECT_THROW(appender.add(longText.text(), longText.size()), std::length_error);
        } else {
            EXPECT_THROW(table.addCell(longText.text(), longText.size() + 1), std::length_error);
        }
        EXPECT_EQ(table.getRowCount(), throughAnAppender ? 1u : 0u);
        EXPECT_EQ(cellText(table, 0, 0), throughAnAppender ? "a" : "");
        EXPECT_EQ(cellText(table, 0, 1), "");
        table.addCell("b", 1);
        EXPECT_EQ(cellText(table, 0, throughAnAppender ? 1 : 0), "b");
    }
}

#endif

}  // namespace
