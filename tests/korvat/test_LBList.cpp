/*
 * Checks list ownership, cursor walks and text joining through the public calls of LBListOb and
 * LBListString. The ownership tests count destructions in a local integer that outlives an inner
 * scope, so the list's destructor has run before the final count is read. The walk tests use a
 * three-entry list that the fixture fills anew for each test; they set a position with
 * initPosition or setIndex and then pull entries with getNext until it gives null. The join tests
 * compare both the text and the character count that getAsStr produces.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountedObject.h"
#include "LBListOb.h"
#include "LBListString.h"
#include "LBPosition.h"

namespace {

// Null becomes a visible marker, because building a std::string from a null pointer is undefined.
std::string textOf(const LBString* entry) { return entry != nullptr ? entry->getChar() : "(null)"; }

TEST(LBListOwnership, OwningListDeletesEachElementOnce)
{
    int destroyed = 0;
    {
        LBListOb list(true, false, false);
        auto* first = new CountedObject(destroyed);
        list.add(first);
        list.add(new CountedObject(destroyed));
        list.add(first);  // equal entries are kept, yet deleted once
        list.add(nullptr);
        // Repeated and null pointers take a slot too: two objects, the repeat and the null make 4.
        EXPECT_EQ(list.getSize(), 4);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(LBListOwnership, BorrowingListLeavesElementsAlive)
{
    int destroyed = 0;
    // Both objects live on the stack and outlast the list, so an owning list would delete memory
    // that never came from new.
    CountedObject a(destroyed);
    CountedObject b(destroyed);
    {
        LBListOb list(false, false, false);
        list.add(&a);
        list.add(&b);
        EXPECT_FALSE(list.ownsElements());
    }
    EXPECT_EQ(destroyed, 0);
}

TEST(LBListOwnership, OtherFlagsAreKeptAndChangeNothing)
{
    LBListString list(true, true, false, 4);
    EXPECT_TRUE(list.ownsElements());
    EXPECT_TRUE(list.getFlag2());
    EXPECT_FALSE(list.getFlag3());
    list.add(new LBString("a"));
    list.add(new LBString("a"));
    EXPECT_EQ(list.getSize(), 2);
    EXPECT_EQ(textOf(list.getAt(1)), "a");
}

class LBListWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* text : {"a", "b", "c"}) {
            list.add(new LBString(text));
        }
    }

    LBListString list{true, false, false, 0};
};

TEST_F(LBListWalk, OwnCursorWalksInOrderAndStopsWithNull)
{
    list.initPosition();
    std::string walked;
    while (LBString* entry = list.getNext()) {
        walked += entry->getChar();
    }
    EXPECT_EQ(walked, "abc");
    EXPECT_EQ(list.getNext(), nullptr);  // stays at the end
    // Null selects the list's own cursor, here standing at the end, and rewinds it.
    list.initPosition(nullptr);
    EXPECT_EQ(textOf(list.getNext(nullptr)), "a");
    EXPECT_EQ(textOf(list.getNext(nullptr)), "b");
}

TEST_F(LBListWalk, SeparatePositionLeavesTheOwnCursorAlone)
{
    list.initPosition();
    // Moves the own cursor past "a", so the later "b" proves that the full walk in between did not
    // touch it.
    EXPECT_EQ(textOf(list.getNext()), "a");

    LBPosition position;
    list.initPosition(&position);
    std::string walked;
    while (LBString* entry = list.getNext(&position)) {
        walked += entry->getChar();
    }
    EXPECT_EQ(walked, "abc");

    EXPECT_EQ(textOf(list.getNext()), "b");
    LBPosition second;
    // The index names the entry that the next getNext gives.
    second.setIndex(2);
    EXPECT_EQ(textOf(list.getNext(&second)), "c");
    EXPECT_EQ(list.getNext(&second), nullptr);
}

TEST_F(LBListWalk, GetAtIsNullOutside)
{
    EXPECT_EQ(textOf(list.getAt(0)), "a");
    EXPECT_EQ(textOf(list.getAt(2)), "c");
    EXPECT_EQ(list.getAt(3), nullptr);
    EXPECT_EQ(list.getAt(-1), nullptr);
}

TEST(LBListStringJoin, SeparatorGoesBetweenConsecutiveEntries)
{
    struct Case {
        std::vector<const char*> entries;
        const char* separator;
        std::string expected;
        // Counts code points, not bytes: 10k, the ohm sign, a tab, the plus-minus sign and 5% are
        // 8 characters in 10 bytes.
        int characters;
    };
    const std::vector<Case> cases = {
        {{}, "\n", "", 0},
        {{"one"}, "\n", "one", 3},
        {{"a", "b", "c"}, ", ", "a, b, c", 7},
        {{"a", "", "c"}, "|", "a||c", 4},
        {{"a", "b"}, nullptr, "ab", 2},
        {{"a", "b"}, "", "ab", 2},
        {{"10k\xCE\xA9", "\xC2\xB1"
                         "5%"},
         "\t",
         "10k\xCE\xA9\t\xC2\xB1"
         "5%",
         8},
        {{"\xE2\x82", "\xAC"}, nullptr, "\xE2\x82\xAC", 1},  // the join completes a sequence
    };
    for (const Case& c : cases) {
        LBListString list(true, false, false, 0);
        for (const char* entry : c.entries) {
            list.add(new LBString(entry));
        }
        // Starts with old text to show that the join replaces the content.
        LBString out("old");
        EXPECT_EQ(list.getAsStr(&out, c.separator), &out);
        EXPECT_EQ(std::string(out.getChar()), c.expected);
        EXPECT_EQ(out.getLength(), c.characters) << c.expected;
    }
}

TEST(LBListStringJoin, OutMayBeAnEntry)
{
    LBListString list(false, false, false, 0);
    LBString first("x");
    LBString second("y");
    list.add(&first);
    list.add(&second);
    // The target is also the first entry, so "x" must be read before the target is overwritten.
    list.getAsStr(&first, "-");
    EXPECT_STREQ(first.getChar(), "x-y");
}

}  // namespace
