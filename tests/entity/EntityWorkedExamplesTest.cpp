/*
 * Runs the two example cells through the entity writer and requires exactly the expected lines for
 * each.
 */
#include <gtest/gtest.h>

#include "EntityCells.h"

namespace {

TEST(EntityWorkedExamples, CounterCellLineForLine)
{
    auto cell = counterCell();
    EXPECT_EQ(entityLinesOf(*cell), counterLines());
}

TEST(EntityWorkedExamples, Buf8CellLineForLine)
{
    auto cell = buf8Cell();
    EXPECT_EQ(entityLinesOf(*cell), buf8Lines());
}

}  // namespace
