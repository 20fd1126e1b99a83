#include <string>
#include <vector>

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
        {0, 0, "key"}, {0, 2, "R1"}, {1, 0, "only"},
        {0, 3, ""},    {1, 1, ""},   {0, -1, ""},  {2, 0, ""}, {4000000000u, 0, ""}, {1, 1 << 30, ""},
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
    table.addRow({"\xC2\xB1" "5%", "R12"});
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
    table.setCell(0, 2, LBString("\xC2\xB1"));       // replaced by a shorter text of another count
    table.setCell(1, 4, "x\xCE\xA9\0tail", 8);         // a new row, grown to five cells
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
        {0, 0, "ab", 2}, {0, 1, "\xE9\x9B\xBB\xE6\xBA\x90", 2}, {0, 2, "\xC2\xB1", 1},
        {1, 4, "x\xCE\xA9", 2}, {1, 0, "", 0}, {1, 3, "", 0}, {3, 0, "\xE9\x9B\xBB\xE6\xBA\x90", 2},
        {2, 0, "", 0},
    };
    LBString text("a longer text read into first, with its own count");
    for (const Case& c : cases) {
        table.getCell(c.row, c.column, text);
        EXPECT_EQ(std::string(text.getChar(), text.getByteLength()), c.text) << c.row << "," << c.column;
        EXPECT_EQ(text.getLength(), c.characters) << c.row << "," << c.column;
    }
}

}  // namespace
