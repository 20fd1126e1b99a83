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

}  // namespace
