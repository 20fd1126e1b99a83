// The additional columns of a logical part read, as AdditionalColumns arranges them from the names
// of each row's pairs (as indexes), where the rows contradict one another's orders: row by row, and
// within the columns of a job's range.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "AdditionalColumns.h"

using scrivix::read::AdditionalColumns;

namespace {

using Names = std::vector<std::size_t>;

constexpr std::size_t npos = std::string::npos;

std::vector<Names> placesOf(AdditionalColumns& layout, const std::vector<Names>& rows)
{
    std::vector<Names> places;
    for (const Names& row : rows) {
        places.emplace_back();
        layout.place(row.data(), row.size(), places.back());
    }
    return places;
}

}  // namespace

// Each name takes the first column of its name after the previous name's, a new one where there is
// none, before the column of the row's next known name, or last.
TEST(AdditionalColumns, RowsThatContradictEachOtherTakeColumnsRowByRow)
{
    constexpr std::size_t a = 0, b = 1, c = 2;
    const std::vector<Names> rows = {{a, b}, {b, a}, {b, c, a}};
    AdditionalColumns layout(3);
    for (const Names& row : rows) {
        layout.add(row.data(), row.size());
    }
    EXPECT_EQ(layout.names(), (Names{a, b, c, a}));
    EXPECT_EQ(placesOf(layout, rows), (std::vector<Names>{{0, 1}, {1, 3}, {1, 2, 3}}));
}

// A new column within the range moves the last one out of it, and a name whose columns all lie past
// the range has none; the row's later names take their columns after the previous name placed.
TEST(AdditionalColumns, ColumnsPastTheRangeAreDropped)
{
    const std::size_t most = AdditionalColumns::kMostColumns;
    const std::size_t x = most;
    Names all;
    for (std::size_t n = 0; n < most; ++n) {
        all.push_back(n);
    }
    const std::vector<Names> rows = {all, {x, 0}, {1, 0}, {most - 1, 2}};
    AdditionalColumns layout(most + 1);
    for (const Names& row : rows) {
        layout.add(row.data(), row.size());
    }
    Names columns = {x};
    columns.insert(columns.end(), all.begin(), all.end() - 1);
    EXPECT_EQ(layout.names(), columns);
    const std::vector<Names> places = placesOf(layout, rows);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0].front(), 1u);
    EXPECT_EQ(places[0][most - 2], most - 1);
    EXPECT_EQ(places[0].back(), npos);
    EXPECT_EQ(places[1], (Names{0, 1}));
    EXPECT_EQ(places[2], (Names{2, npos}));
    EXPECT_EQ(places[3], (Names{npos, 3}));
}
