// The clean-up of a test's folder changes nothing outside it: a link in it, to a file or to a folder
// (as a run killed midway may leave), is removed with the folder and never followed.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

}  // namespace

TEST(TempDirCleanUp, FollowsNoLinkOutOfTheFolder)
{
    TempDir outside;
    writeFile(outside.file("file"), "kept\n");
    ASSERT_EQ(::chmod(outside.file("file").c_str(), 0400), 0);
    ASSERT_EQ(::mkdir(outside.file("folder").c_str(), 0700), 0);
    writeFile(outside.file("folder/inner"), "kept\n");
    ASSERT_EQ(::chmod(outside.file("folder").c_str(), 0500), 0);

    std::string removed;
    {
        TempDir inside;
        removed = inside.path();
        ASSERT_EQ(::symlink(outside.file("file").c_str(), inside.file("to-file").c_str()), 0);
        ASSERT_EQ(::symlink(outside.file("folder").c_str(), inside.file("to-folder").c_str()), 0);
        // A folder of the test's own without any right, which the clean-up must open to empty it.
        ASSERT_EQ(::mkdir(inside.file("locked").c_str(), 0700), 0);
        ASSERT_EQ(::symlink(outside.file("folder").c_str(), inside.file("locked/to-folder").c_str()), 0);
        ASSERT_EQ(::chmod(inside.file("locked").c_str(), 0), 0);
    }

    EXPECT_FALSE(fileExists(removed));
    EXPECT_EQ(modeOf(outside.file("file")), 0400u);
    EXPECT_EQ(modeOf(outside.file("folder")), 0500u);
    EXPECT_EQ(readFile(outside.file("folder/inner")), "kept\n");
}
