// The registry of temporaries that a signal handler removes: what it removes, the room that every
// leave gives back, and the entries it refuses.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBTemporaryFileRegistry.h"
#include "TempDir.h"

// Enters three temporaries and takes the middle one out again, so removeAll has to delete the
// files of the other two and spare that one.
TEST(LBTemporaryFileRegistry, RemovesTheFilesEnteredAndNotLeft)
{
    TempDir dir;
    const std::vector<std::string> paths = {dir.file(".a.XXXXXX"), dir.file(".b.XXXXXX"), dir.file(".c.XXXXXX")};
    for (const std::string& path : paths) {
        writeFile(path, "part");
        ASSERT_TRUE(LBTemporaryFileRegistry::enter(path.c_str())) << path;
    }
    // Leaving drops only the entry. The file itself stays on disk, which is why paths[1] must
    // still exist after removeAll.
    LBTemporaryFileRegistry::leave(paths[1].c_str());
    LBTemporaryFileRegistry::removeAll();
    EXPECT_FALSE(fileExists(paths[0]));
    EXPECT_TRUE(fileExists(paths[1]));
    EXPECT_FALSE(fileExists(paths[2]));
    // The registry is shared by the whole process, and a later test fills it to capacity. The two
    // remaining paths are therefore left here explicitly, whether or not removeAll has already
    // given their room back.
    LBTemporaryFileRegistry::leave(paths[0].c_str());
    LBTemporaryFileRegistry::leave(paths[2].c_str());
}

// A process that writes many files one after another, each through a temporary, never fills it.
TEST(LBTemporaryFileRegistry, EveryLeaveMakesRoomForTheNextTemporary)
{
    TempDir dir;
    // If leave did not free its room, enter would fail at i == capacity at the latest; three
    // rounds also show that freed room can be used repeatedly. No files are made here, as enter
    // needs only the path.
    for (int i = 0; i < 3 * LBTemporaryFileRegistry::capacity; ++i) {
        const std::string path = dir.file(".f" + std::to_string(i) + ".XXXXXX");
        ASSERT_TRUE(LBTemporaryFileRegistry::enter(path.c_str())) << "temporary " << i;
        LBTemporaryFileRegistry::leave(path.c_str());
    }
    const std::string last = dir.file(".last.XXXXXX");
    writeFile(last, "part");
    // After all that reuse, a fresh entry must still be one that removeAll finds.
    ASSERT_TRUE(LBTemporaryFileRegistry::enter(last.c_str()));
    LBTemporaryFileRegistry::removeAll();
    EXPECT_FALSE(fileExists(last));
    LBTemporaryFileRegistry::leave(last.c_str());
}

TEST(LBTemporaryFileRegistry, RefusesAnEntryWhenFullOrForAPathTooLong)
{
    std::vector<std::string> paths;
    for (int i = 0; i < LBTemporaryFileRegistry::capacity; ++i) {
        paths.push_back("/nowhere/.t" + std::to_string(i));
        EXPECT_TRUE(LBTemporaryFileRegistry::enter(paths.back().c_str())) << i;
    }
    // All capacity entries are taken, so a short path that would otherwise be accepted is refused.
    EXPECT_FALSE(LBTemporaryFileRegistry::enter("/nowhere/.one-more"));
    // Without emptying the registry first, the length checks below would be refused for want of
    // room and prove nothing.
    for (const std::string& path : paths) {
        LBTemporaryFileRegistry::leave(path.c_str());
    }
    // A path of longestPath - 1 characters is the longest accepted; with its closing NUL it makes
    // longestPath bytes. One more character is refused, and as the registry is empty by then, only
    // the length can be the cause.
    const std::string longest(LBTemporaryFileRegistry::longestPath - 1, 'p');
    EXPECT_TRUE(LBTemporaryFileRegistry::enter(longest.c_str()));
    LBTemporaryFileRegistry::leave(longest.c_str());
    EXPECT_FALSE(LBTemporaryFileRegistry::enter((longest + "p").c_str()));
}
