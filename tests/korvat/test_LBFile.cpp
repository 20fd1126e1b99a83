/*
 * Runs the path functions of LBFile on strings in memory and on real folders, and checks their
 * answers against what is on disk. Tests that touch the disk build their own tree in a TempDir, so
 * none depends on what another left there. Paths are UTF-8, which is why the helpers built on
 * std::filesystem go through fs::u8path. Where a permission bit decides the answer, the call runs
 * inside runUnprivileged and comes back as a string, because root passes write checks whatever the
 * bits say.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "LBFile.h"
#include "LBString.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The overload with an error_code answers false for a missing path instead of throwing, so a
// failed mkdir shows as a failed expectation.
bool isDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::u8path(path), error);
}

// Without an option the three bits replace the whole permission set, so the file ends as 0444 and
// no earlier write bit survives.
void makeReadOnly(const std::string& path)
{
    fs::permissions(fs::u8path(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Windows cannot remove a read-only file, so the test gives the right back before its folder goes.
void makeWritable(const std::string& path)
{
    fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace

TEST(LBFileNormalize, TurnsEveryBackslashIntoASlashInPlace)
{
    struct Case {
        const char* given;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"C:\\lib\\parts.ptf", "C:/lib/parts.ptf"},
        {"\\\\server\\share\\x.ptf", "//server/share/x.ptf"},
        {"mixed/with\\both", "mixed/with/both"},
        {"already/unix", "already/unix"},
        {"", ""},
        {"\xCE\xA9\\\xC3\xBC", "\xCE\xA9/\xC3\xBC"},
    };
    for (const Case& c : cases) {
        LBString path(c.given);
        LBFile::normalizePathToUnix(&path);
        EXPECT_STREQ(path.getChar(), c.expected) << c.given;
    }
}

// The path is 7 bytes but 5 characters, and both results count characters: the last slash is at 3,
// where a byte offset would be 5.
TEST(LBFileNormalize, KeepsTheCharacterCountOfUtf8Paths)
{
    LBString path("\xCE\xA9\\\xC3\xBC\\a");
    LBFile::normalizePathToUnix(&path);
    EXPECT_EQ(path.getLength(), 5);
    EXPECT_EQ(path.reverseFind("/", false), 3);
}

TEST(LBFileMkdir, CreatesEveryMissingParent)
{
    const std::vector<std::string> spellings = {"a/b/c", "a/b/c/", "a//b//c//", "a/b/c/d/e/f",
                                                "\xCE\xA9hm/f\xC3\xBCr/c"};
    for (const std::string& relative : spellings) {
        // Each spelling gets a fresh folder; in a shared one a/b/c would already exist for the
        // spellings after the first and prove nothing.
        TempDir dir;
        const std::string path = dir.file(relative);
        EXPECT_TRUE(LBFile::recursiveMkdir(path.c_str())) << relative;
        EXPECT_TRUE(isDirectory(path)) << relative;
    }
}

TEST(LBFileMkdir, AcceptsAnExistingDirectory)
{
    TempDir dir;
    EXPECT_TRUE(LBFile::recursiveMkdir(dir.path().c_str()));
    EXPECT_TRUE(LBFile::recursiveMkdir((dir.path() + "/").c_str()));
}

// The file stands first as the last component, then as the parent, then two levels up; its content
// must survive all three refusals.
TEST(LBFileMkdir, FailsWhenAFileIsInTheWay)
{
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain").c_str()));
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain/sub").c_str()));
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain/sub/deeper").c_str()));
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

TEST(LBFileMkdir, RefusesNullAndEmptyPaths)
{
    EXPECT_FALSE(LBFile::recursiveMkdir(nullptr));
    EXPECT_FALSE(LBFile::recursiveMkdir(""));
}

// Mode 0 asks whether the path exists and mode 2 whether it can be written; 0 means yes and -1
// means no, for folders as for files.
TEST(LBFileAccess, AnswersForWhatIsOnDisk)
{
    TempDir dir;
    writeFile(dir.file("file"), "x");
    fs::create_directory(fs::u8path(dir.file("folder")));
    fs::create_directory(fs::u8path(dir.file("\xCE\xA9hm")));
    writeFile(dir.file("\xCE\xA9hm/f\xC3\xBCr.ptf"), "x");
    struct Case {
        std::string path;
        int mode;
        int expected;
    };
    std::vector<Case> cases = {
        {dir.file("missing"), 0, -1},
        {dir.file("missing"), 2, -1},
        {dir.file("missing/below"), 0, -1},
        {dir.file("file"), 0, 0},
        {dir.file("file"), 2, 0},
        {dir.file("file/below"), 0, -1},
        {dir.file("folder"), 0, 0},
        {dir.file("folder"), 2, 0},
        {dir.file("folder/"), 0, 0},
        {dir.file("\xCE\xA9hm/f\xC3\xBCr.ptf"), 0, 0},
        {dir.file("\xCE\xA9hm/f\xC3\xBCr.ptf"), 2, 0},
        {"", 0, -1},
        {"", 2, -1},
    };
#if defined(_WIN32)
    // A bare drive is its root, as in the directory part of "C:/parts.ptf".
    const std::string drive = dir.path().substr(0, 2);
    cases.push_back({drive, 0, 0});
    cases.push_back({drive, 2, 0});
    cases.push_back({drive + "/", 0, 0});
    cases.push_back({drive + "\\", 2, 0});
#else
    // The link itself exists but its target does not, so the expected -1 shows that access follows
    // links.
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    cases.push_back({dir.file("dangling"), 0, -1});
    cases.push_back({"/dev/zero", 0, 0});
    cases.push_back({"/dev/zero", 2, 0});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(LBFile::access(c.path.c_str(), c.mode), c.expected) << c.path << " mode " << c.mode;
    }
    EXPECT_EQ(LBFile::access(nullptr, 0), -1);
    EXPECT_EQ(LBFile::access(nullptr, 2), -1);
}

TEST(LBFileAccess, ReadOnlyFileExistsButIsNotWritable)
{
    TempDir dir;
    const std::string path = dir.file("readonly.ptf");
    writeFile(path, "x");
    makeReadOnly(path);
    const std::string result = runUnprivileged([&] {
        return std::to_string(LBFile::access(path.c_str(), 0)) + "," + std::to_string(LBFile::access(path.c_str(), 2));
    });
    EXPECT_EQ(result, "0,-1");
    makeWritable(path);
    EXPECT_EQ(LBFile::access(path.c_str(), 2), 0);
}

#if !defined(_WIN32)

namespace {

// The mode given to mkdir is cut by the umask, so chmod sets the exact bits afterwards. A failed
// ASSERT leaves only this helper, not the calling test.
void makeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

}  // namespace

// Two levels are missing below the locked folder, so the refusal has to come at the first of them,
// which must not exist afterwards.
TEST(LBFileMkdir, FailsBelowAFolderWithoutWritePermission)
{
    TempDir dir;
    makeFolder(dir.file("locked"), 0555);
    const std::string target = dir.file("locked/new/deeper");
    const std::string result =
        runUnprivileged([&] { return std::string(LBFile::recursiveMkdir(target.c_str()) ? "created" : "refused"); });
    EXPECT_EQ(result, "refused");
    EXPECT_FALSE(fileExists(dir.file("locked/new")));
}

TEST(LBFileAccess, FolderWritePermissionAsAnOrdinaryUser)
{
    TempDir dir;
    makeFolder(dir.file("readonly-folder"), 0555);
    makeFolder(dir.file("open-folder"), 0777);
    // Writable but not searchable, for its owner and for others: nothing can be created in it.
    makeFolder(dir.file("unsearchable-folder"), 0662);
    // Looking up a folder needs search permission on its parent only, so mode 0 gives 0 for all
    // three; mode 2 tells them apart.
    const std::vector<std::string> names = {"readonly-folder", "open-folder", "unsearchable-folder"};
    const std::string result = runUnprivileged([&] {
        std::string answers;
        for (const std::string& name : names) {
            const std::string path = dir.file(name);
            answers += name + ":" + std::to_string(LBFile::access(path.c_str(), 0)) + "," +
                       std::to_string(LBFile::access(path.c_str(), 2)) + " ";
        }
        return answers;
    });
    EXPECT_EQ(result, "readonly-folder:0,-1 open-folder:0,0 unsearchable-folder:0,-1 ");
}

#endif
