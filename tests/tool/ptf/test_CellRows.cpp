// The reader's rows of cells: each cell reads back as it was added, whether it is copied or kept
// as its place in the text viewed, small or too large for a place's own bits, in one segment or in
// rows joined from another.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CellRows.h"

using scrivix::ptf::CellRows;

TEST(CellRows, EveryCellReadsBackAsItWasAdded)
{
    // Larger than a place's own size bits hold (8 MiB less one byte).
    const std::string large(std::size_t{1} << 23, 'x');
    const std::string text = "a line: " + large + " end";
    const std::string_view viewed(text);
    CellRows rows;
    rows.viewText(viewed);
    rows.addRow();
    rows.addCell(std::string_view());
    rows.addCell(viewed.substr(0, 6));             // kept as its place in the text
    rows.addCell(viewed.substr(8, large.size()));  // the same, too large for the place's bits
    rows.addCell(std::string("copied"));           // not in the text
    rows.addCell(large);                           // copied, too large
    CellRows second;
    second.viewText(viewed);
    second.addRow();
    second.addCell(viewed.substr(text.size() - 3));
    second.addRow();
    second.addCell("b");
    rows.append(std::move(second));
    rows.setCell(1, 0, "set again");
    rows.restartRow(2);
    rows.addCell("started anew");

    ASSERT_EQ(rows.rowCount(), 3U);
    EXPECT_EQ(rows.cellCount(0), 5U);
    EXPECT_EQ(rows.cell(0, 0), "");
    EXPECT_EQ(rows.cell(0, 1), "a line");
    EXPECT_EQ(rows.cell(0, 1).data(), text.data());
    EXPECT_EQ(rows.cell(0, 2), large);
    EXPECT_EQ(rows.cell(0, 2).data(), text.data() + 8);
    EXPECT_EQ(rows.cell(0, 3), "copied");
    EXPECT_EQ(rows.cell(0, 4), large);
    EXPECT_EQ(rows.cell(0, 5), "");  // beyond the row's last cell
    EXPECT_EQ(rows.cell(1, 0), "set again");
    EXPECT_EQ(rows.cell(2, 0), "started anew");
    EXPECT_EQ(rows.cellCount(2), 1U);
    EXPECT_EQ(rows.textBytes(), 6 + 2 * large.size() + 6 + 3 + 1 + 9 + 12);
}
