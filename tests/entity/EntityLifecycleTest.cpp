/*
 * Checks how the entity writer's lines live: they start empty, grow with each cell and are
 * duplicated, not shared, when a writer is copied or assigned. The tests feed a writer through a
 * traversal or by calling visitLDCell directly, then compare the lines it holds. Independence is
 * shown by adding lines to one writer and looking at the other. The status, by contrast, is a
 * pointer that source and copy share.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntityCells.h"
#include "LBStatus.h"
#include "LDIterator.h"
#include "StatusAssert.h"

namespace {

// The lines that visitLDCell appends by itself. They depend on no cell, so a test can pass null
// and use them as a short addition.
const std::vector<std::string> closingLines{"\tinitial", "\t\tbegin", "\t\tend", "\nendmodule\n"};

TEST(EntityLifecycle, NewWriterHoldsNoLines)
{
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    ASSERT_NE(writer.getStringList(), nullptr);
    EXPECT_EQ(writer.getStringList()->getSize(), 0);
    EXPECT_EQ(writer.getStatus(), &status);
}

TEST(EntityLifecycle, VisitLDCellAloneGivesTheFourClosingLines)
{
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    EXPECT_EQ(writer.visitLDCell(nullptr), &status);
    EXPECT_EQ(linesOf(writer), closingLines);
    EXPECT_TRUE(statusIsClean(status));
}

TEST(EntityLifecycle, SecondCellIsAppendedAfterTheFirst)
{
    auto counter = counterCell();
    auto buf8 = buf8Cell();
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    LDIterator traversal(&writer);
    traversal.traverse(counter.get());
    // Fetched between the two cells: the writer must go on filling the same list, so a pointer
    // taken early still shows the later lines.
    LBListString* list = writer.getStringList();
    traversal.traverse(buf8.get());
    EXPECT_EQ(writer.getStringList(), list);
    EXPECT_EQ(linesOf(writer), concat(counterLines(), buf8Lines()));
    EXPECT_TRUE(statusIsClean(status));
}

TEST(EntityLifecycle, CopyHasItsOwnLinesAndTheSameStatus)
{
    auto counter = counterCell();
    auto buf8 = buf8Cell();
    LBStatus status;
    LDEntityWriter original(&status, nullptr);
    LDIterator(&original).traverse(counter.get());

    LDEntityWriter copy(original);
    EXPECT_EQ(copy.getStatus(), &status);
    ASSERT_NE(copy.getStringList(), original.getStringList());
    EXPECT_EQ(linesOf(copy), counterLines());
    // Compares the addresses of the first entries, because two separate lists could still hold the
    // same string objects.
    EXPECT_NE(copy.getStringList()->getAt(0), original.getStringList()->getAt(0));

    LDIterator(&original).traverse(buf8.get());
    EXPECT_EQ(linesOf(copy), counterLines());
    copy.visitLDCell(nullptr);
    EXPECT_EQ(linesOf(original), concat(counterLines(), buf8Lines()));
    EXPECT_EQ(linesOf(copy), concat(counterLines(), closingLines));
}

TEST(EntityLifecycle, AssignmentReplacesTheLinesWithCopiesAndTakesTheStatus)
{
    auto counter = counterCell();
    auto buf8 = buf8Cell();
    LBStatus status;
    LBStatus otherStatus;
    LDEntityWriter source(&status, nullptr);
    LDIterator(&source).traverse(counter.get());
    LDEntityWriter target(&otherStatus, nullptr);
    LDIterator(&target).traverse(buf8.get());

    target = source;
    EXPECT_EQ(target.getStatus(), &status);
    ASSERT_NE(target.getStringList(), source.getStringList());
    EXPECT_EQ(linesOf(target), counterLines());

    LDIterator(&target).traverse(buf8.get());
    EXPECT_EQ(linesOf(source), counterLines());
    EXPECT_EQ(linesOf(target), concat(counterLines(), buf8Lines()));

    // Self-assignment must keep the lines: clearing the target before copying would lose them,
    // since source and target are the same writer.
    LDEntityWriter& alias = target;
    target = alias;
    EXPECT_EQ(linesOf(target), concat(counterLines(), buf8Lines()));
}

TEST(EntityLifecycle, CopyOfANewWriterStartsEmpty)
{
    LBStatus status;
    LDEntityWriter original(&status, nullptr);
    LDEntityWriter copy(original);
    EXPECT_EQ(copy.getStringList()->getSize(), 0);
    copy.visitLDCell(nullptr);
    EXPECT_EQ(original.getStringList()->getSize(), 0);
}

}  // namespace
