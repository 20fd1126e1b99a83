/*
 * Checks the file path that a logical part derives from its stored file name, and what a part
 * without one answers.
 */
#include <gtest/gtest.h>

#include "LBString.h"
#include "LDPtfLogPart.h"

namespace {

TEST(PtfLogPart, FilePathIsANewStringWithTheSeparatorForBackslashes)
{
    LDPtfLogPart part("P");
    part.setPtfFilename("out\\sub\\parts.ptf");
    LBString* first = part.getPtfFilePath(nullptr, '/');
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getChar(), "out/sub/parts.ptf");
    EXPECT_STREQ(part.getPtfFilename()->getChar(), "out\\sub\\parts.ptf");
    // Overwriting the returned string must not reach the part: the second call has to build its
    // text again from the stored name.
    first->format("%s", "changed by the caller");
    LBString* second = part.getPtfFilePath(first, '/');
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->getChar(), "out/sub/parts.ptf");
}

TEST(PtfLogPart, NoFileNameGivesNoPath)
{
    LDPtfLogPart part("P");
    EXPECT_EQ(part.getPtfFilePath(nullptr, '/'), nullptr);
    EXPECT_EQ(part.getPartRowStartId(), 3);
    EXPECT_FALSE(part.keyPropExists());
}

}  // namespace
