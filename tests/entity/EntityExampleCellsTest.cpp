/*
 * Compares the writer's complete output for the counter and buffer cells with their expected
 * lines, in order.
 */
#include <gtest/gtest.h>

#include "EntityCells.h"

namespace {

TEST(EntityExampleCells, CounterCellLineForLine)
{
    auto cell = counterCell();
    EXPECT_EQ(entityLinesOf(*cell), counterLines());
}

TEST(EntityExampleCells, Buf8CellLineForLine)
{
    auto cell = buf8Cell();
    EXPECT_EQ(entityLinesOf(*cell), buf8Lines());
}

}  // namespace
