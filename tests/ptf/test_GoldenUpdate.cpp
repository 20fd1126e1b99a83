// Golden files are rewritten from the actual output only when that is asked for.

#include <string>

#include <gtest/gtest.h>

#include "Golden.h"
#include "TempDir.h"

namespace {

TEST(GoldenFiles, DifferenceFailsAndKeepsTheGoldenFile)
{
    TempDir dir;
    const std::string golden = dir.file("block.ptf");
    writeFile(golden, "PART 'A'\n");
    // An equal text passes first, so the failure further down can come from the changed text
    // alone.
    EXPECT_TRUE(matchesGoldenFile(golden, "PART 'A'\n", false));

    const ::testing::AssertionResult result = matchesGoldenFile(golden, "PART 'B'\n", false);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("differs at line 1"), std::string::npos) << result.message();
    EXPECT_EQ(readFile(golden), "PART 'A'\n");
    // A failed comparison leaves the text it was given beside the golden file, under the same name
    // with ".actual" appended.
    EXPECT_EQ(readFile(golden + ".actual"), "PART 'B'\n");
}

TEST(GoldenFiles, UpdateRewritesADifferingOrMissingGoldenFileAndPasses)
{
    TempDir dir;
    const std::string golden = dir.file("block.ptf");
    writeFile(golden, "PART 'A'\n");
    EXPECT_TRUE(matchesGoldenFile(golden, "PART 'B'\n", true));
    EXPECT_EQ(readFile(golden), "PART 'B'\n");
    EXPECT_FALSE(fileExists(golden + ".actual"));

    const std::string missing = dir.file("new.ptf");
    // Without the update flag a missing golden file is a failure and not a reason to create one.
    EXPECT_FALSE(matchesGoldenFile(missing, "END.\n", false));
    EXPECT_TRUE(matchesGoldenFile(missing, "END.\n", true));
    EXPECT_EQ(readFile(missing), "END.\n");
}

}  // namespace
