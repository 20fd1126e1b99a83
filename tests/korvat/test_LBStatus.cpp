/*
 * Checks that messages keep copies of their texts, that a status gathers messages in order beside
 * a failure flag, and that a profile record frees its translation list. Destruction is again
 * counted in an integer that outlives the record's scope.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CountedObject.h"
#include "LBMessage.h"
#include "LBNameValue.h"
#include "LBProfileFileInfo.h"
#include "LBStatus.h"
#include "StatusAssert.h"

namespace {

TEST(LBMessage, CopiesTextsAndKeepsNullArgumentsNull)
{
    char path[] = "/out/parts.ptf";
    const LBMessage message("znt", "104", path, nullptr, "");
    // Overwrites the caller's buffer to show that the message holds a copy. The new text has 14
    // characters plus the NUL and so fits the 15-byte array exactly.
    std::strcpy(path, "/changed/after");
    EXPECT_STREQ(message.getDomain(), "znt");
    EXPECT_STREQ(message.getCode(), "104");
    EXPECT_STREQ(message.getArgument(0), "/out/parts.ptf");
    EXPECT_EQ(message.getArgument(1), nullptr);
    // An empty argument stays distinct from a null one.
    EXPECT_STREQ(message.getArgument(2), "");
    EXPECT_EQ(message.getArgument(3), nullptr);
    EXPECT_EQ(message.getArgument(-1), nullptr);
}

TEST(LBStatus, CollectsMessagesInOrderAndMarksFailure)
{
    LBStatus status;
    EXPECT_TRUE(statusIsClean(status));
    status.addMessage(new LBMessage("znt", "138", "/a", nullptr, nullptr));
    // A null message is ignored and takes no index, so index 2 is already outside below.
    status.addMessage(nullptr);
    status.addMessage(new LBMessage("znt", "104", "/b", nullptr, nullptr));
    status.setFailed();
    status.setFailed();
    EXPECT_TRUE(statusIs(status, {{"znt", "138", "/a"}, {"znt", "104", "/b"}}, true));
    EXPECT_EQ(status.getMessageAt(2), nullptr);
    EXPECT_EQ(status.getMessageAt(-1), nullptr);
}

TEST(LBProfileFileInfo, StartsEmptyAndOwnsItsTranslations)
{
    int destroyed = 0;
    {
        LBProfileFileInfo info;
        EXPECT_TRUE(info.startRowNumber.isEmpty(false));
        EXPECT_TRUE(info.textQualifier.isEmpty(false));
        EXPECT_EQ(info.previewRows, 0);
        EXPECT_FALSE(info.generateSymbol || info.setFirstRowAsHeader || info.treatConsecutiveAsOne ||
                     info.pinNumAsPinName);
        ASSERT_NE(info.colTranslations, nullptr);
        EXPECT_EQ(info.colTranslations->getSize(), 0);
        EXPECT_TRUE(info.colTranslations->ownsElements());
        // The record deletes the list and the list deletes its elements, so the counter must reach
        // 1 when the record goes out of scope.
        info.colTranslations->add(new CountedObject(destroyed));
        info.colTranslations->add(new LBNameValue("Pin Number", "Number"));
    }
    EXPECT_EQ(destroyed, 1);

    LBProfileFileInfo withoutList;
    // The list has to be freed first, because resetting the pointer alone would leak it.
    delete withoutList.colTranslations;
    withoutList.colTranslations = nullptr;  // the record then deletes nothing
}

}  // namespace
