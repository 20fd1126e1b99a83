/*
 * Checks LBFile's path normalization, folder creation and access answers, the last two mostly
 * against real entries in a TempDir that a test, or each row of its table, makes afresh. Most
 * tests walk a table of cases and compare the return value with what is then on disk, so a wrong
 * answer and a wrong side effect both show. Where the reason of a refusal matters, LBFileFailure
 * is cleared just before the call and read just after it, as it outlasts a single call. Tests of
 * permission bits take their answers through runUnprivileged, while the one about another user's
 * links needs root and is skipped without it. Links, modes and owners are tested on POSIX only.
 */
#include <algorithm>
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
#include "LBFileFailure.h"
#include "LBListString.h"
#include "LBString.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The overload with an error code answers false for a path that is missing or cannot be reached,
// where the other one could throw and end the test before its expectation is reported.
bool isDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::u8path(path), error);
}

void makeReadOnly(const std::string& path)
{
    // Without a perm_options argument the given bits replace the old ones, so the write right goes
    // for owner, group and others alike.
    fs::permissions(fs::u8path(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Windows cannot remove a read-only file, so the test gives the right back before its folder goes.
void makeWritable(const std::string& path)
{
    // Adds the one bit and leaves the others as they are; without perm_options::add the file would
    // be left with the owner's write right alone.
    fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
}

// The names below folder, links not followed, sorted.
std::vector<std::string> entriesBelow(const std::string& folder)
{
    std::vector<std::string> names;
    const fs::path root = fs::u8path(folder);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // The name is taken relative to the folder and with forward slashes, so that "a/b" is
        // expected on both systems, wherever the temporary folder lies.
        names.push_back(it->path().lexically_relative(root).generic_u8string());
    }
    // A directory iterator gives its entries in no set order; sorted, they can be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// recursiveMkdir with a list of what it made, which held one entry before.
struct MadeFolders {
    bool created;
    // The paths as recursiveMkdir listed them, in its order and without the entry that was there
    // before.
    std::vector<std::string> made;
};

// Puts one entry into the list first and reads the results from index 1 on. This shows that
// recursiveMkdir appends to the caller's list, also when it fails: an entry that was there before
// must neither go nor move.
MadeFolders makeListing(const std::string& path)
{
    LBListString list(true, false, false, 0);
    list.add(new LBString("before"));
    MadeFolders result{LBFile::recursiveMkdir(path.c_str(), &list), {}};
    EXPECT_STREQ(list.getAt(0)->getChar(), "before");
    for (int i = 1; i < list.getSize(); ++i) {
        result.made.push_back(list.getAt(i)->getChar());
    }
    return result;
}

}  // namespace

// Leading double slashes stay double, since each backslash is replaced by one slash and nothing is
// collapsed. In the last row the backslash stands between two characters of two bytes each, whose
// bytes must come through unchanged.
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

// The path has 7 bytes but 5 characters: a two-byte one, a slash, a two-byte one, a slash and "a".
// Counted from 0 in characters, the last slash is at 3; counted in bytes it would be at 5. So the
// length and the search must still go by characters after the replacement.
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
        // A new folder for each spelling: in a shared one "a/b/c" would already be there for the
        // spellings after it, and they would prove nothing.
        TempDir dir;
        const std::string path = dir.file(relative);
        EXPECT_TRUE(LBFile::recursiveMkdir(path.c_str())) << relative;
        EXPECT_TRUE(isDirectory(path)) << relative;
    }
}

// A folder that is already there is a success, not a failure, with or without a slash at its end.
TEST(LBFileMkdir, AcceptsAnExistingDirectory)
{
    TempDir dir;
    EXPECT_TRUE(LBFile::recursiveMkdir(dir.path().c_str()));
    EXPECT_TRUE(LBFile::recursiveMkdir((dir.path() + "/").c_str()));
}

// The file stands as the last name, as the direct parent and two levels up. Its text is read at
// the end to show that it was not replaced by a folder.
TEST(LBFileMkdir, FailsWhenAFileIsInTheWay)
{
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain").c_str()));
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain/sub").c_str()));
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("plain/sub/deeper").c_str()));
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

// Only what mkdir made counts: a folder that was there, also one reached through a folder made
// just before and "..", is never listed, so that removing what was made removes nothing else.
TEST(LBFileMkdir, ListsExactlyTheFoldersItMadeParentsFirst)
{
    struct Case {
        const char* path;
        // Made before the call, so these must be missing from the list and still be there
        // afterwards.
        std::vector<std::string> existing;
        // The folders expected in the list, parents first, relative to the temporary folder.
        std::vector<std::string> made;
    };
    // In "nx/../keep/sub/job" the folder nx has to be made before ".." can lead back out of it, so
    // it is listed although the final path does not lie in it. keep was there and is left out; sub
    // and job follow.
    const std::vector<Case> cases = {
        {"a/b/c", {}, {"a", "a/b", "a/b/c"}},
        {"a//b/", {}, {"a", "a/b"}},
        {"keep/a", {"keep"}, {"keep/a"}},
        {"keep", {"keep"}, {}},
        {"nx/../keep/sub/job", {"keep"}, {"nx", "keep/sub", "keep/sub/job"}},
        {"keep/../keep/./sub", {"keep"}, {"keep/sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempDir dir;
        for (const std::string& folder : c.existing) {
            fs::create_directories(fs::u8path(dir.file(folder)));
        }
        const MadeFolders result = makeListing(dir.file(c.path));
        EXPECT_TRUE(result.created);
        // Fatal, because the loop below indexes both lists by the size of the expected one.
        ASSERT_EQ(result.made.size(), c.made.size());
        for (std::size_t i = 0; i < c.made.size(); ++i) {
            // Compares the folders themselves and not their spelling, as a listed path may still
            // hold "nx/.." or a doubled slash.
            EXPECT_TRUE(fs::equivalent(fs::u8path(result.made[i]), fs::u8path(dir.file(c.made[i]))))
                << result.made[i] << " is not " << c.made[i];
        }
        for (const std::string& folder : c.existing) {
            EXPECT_TRUE(isDirectory(dir.file(folder))) << folder;
        }
    }
}

// A creation that fails midway takes back every folder it made and lists none: the folder was not
// made, so nothing of it stays.
TEST(LBFileMkdir, FailureLeavesNoFolderItMade)
{
    struct Case {
        const char* what;
        std::string path;
    };
    // In the first row n1 and n1/n2 are made, the two ".." lead back up, and the file plain then
    // stops the creation. In the second row the same two folders are made before a name of 300
    // characters, more than a folder's entry takes.
    const std::vector<Case> cases = {
        {"a file in the way", "n1/n2/../../plain/sub"},
        {"a name too long", "n1/n2/" + std::string(300, 'n') + "/n4"},
#if !defined(_WIN32)
        // Folders of a path longer than the system takes (4,096 bytes): the first hundred or so
        // are made before the path grows too long.
        {"a path too long",
         [] {
             // 110 names of 40 characters with a slash each make 4,510 bytes, beyond the limit
             // even without the temporary folder's own path. Each name alone is short enough, so
             // only the length of the whole path can fail.
             std::string path;
             for (int i = 0; i < 110; ++i) {
                 path += std::string(40, 'a') + "/";
             }
             return path;
         }()},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir.file("plain"), "x");
        LBFileFailure::clear();
        const MadeFolders result = makeListing(dir.file(c.path));
        EXPECT_FALSE(result.created);
        EXPECT_TRUE(result.made.empty());
        EXPECT_NE(LBFileFailure::getLast(), LBFileFailure::None);
        // Only the file from before the call may be left: a remaining n1 would mean that the
        // folders made on the way were not taken back.
        EXPECT_EQ(entriesBelow(dir.path()), std::vector<std::string>{"plain"});
    }
}

TEST(LBFileMkdir, RefusesNullAndEmptyPaths)
{
    EXPECT_FALSE(LBFile::recursiveMkdir(nullptr));
    EXPECT_FALSE(LBFile::recursiveMkdir(""));
}

// Mode 0 asks whether the path is there and mode 2 whether it may be written; the answer is 0 for
// yes and -1 for no. Folders are asked about as well as files, and a path below a plain file
// counts as missing.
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
    // A link is there, whether or not it leads anywhere; it may be written only through to a file.
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("file", dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("folder", dir.file("folder-link").c_str()), 0);
    // The link itself answers for mode 0, so a dangling one is there. Mode 2 asks about what it
    // leads to, which is nothing, hence -1.
    cases.push_back({dir.file("dangling"), 0, 0});
    cases.push_back({dir.file("dangling"), 2, -1});
    cases.push_back({dir.file("dangling/below"), 0, -1});
    cases.push_back({dir.file("link"), 0, 0});
    cases.push_back({dir.file("link"), 2, 0});
    cases.push_back({dir.file("folder-link"), 2, 0});
    cases.push_back({dir.file("folder-link/"), 0, 0});
    cases.push_back({dir.file("folder-link/../file"), 2, 0});
    // A slash or ".." after a name asks for a folder, so a plain file spelled this way is not
    // there, even for mode 0.
    cases.push_back({dir.file("file/"), 0, -1});
    cases.push_back({dir.file("file/.."), 0, -1});
    cases.push_back({"/dev/zero", 0, 0});
    cases.push_back({"/dev/zero", 2, 0});
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(LBFile::access(c.path.c_str(), c.mode), c.expected) << c.path << " mode " << c.mode;
    }
    // Null is asked about outside the table, because a std::string cannot be made from a null
    // pointer.
    EXPECT_EQ(LBFile::access(nullptr, 0), -1);
    EXPECT_EQ(LBFile::access(nullptr, 2), -1);
}

TEST(LBFileAccess, ReadOnlyFileExistsButIsNotWritable)
{
    TempDir dir;
    const std::string path = dir.file("readonly.ptf");
    writeFile(path, "x");
    makeReadOnly(path);
    // Root may write a file whatever its permission bits say, so both answers are taken as an
    // ordinary user.
    const std::string result = runUnprivileged([&] {
        return std::to_string(LBFile::access(path.c_str(), 0)) + "," + std::to_string(LBFile::access(path.c_str(), 2));
    });
    EXPECT_EQ(result, "0,-1");
    makeWritable(path);
    EXPECT_EQ(LBFile::access(path.c_str(), 2), 0);
}

#if !defined(_WIN32)

namespace {

void makeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    // The mode is set in a second step because the umask cuts the one given to mkdir: under a
    // umask of 022, 0777 would become 0755.
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

}  // namespace

TEST(LBFileMkdir, FailsBelowAFolderWithoutWritePermission)
{
    TempDir dir;
    // Mode 0555 lets anyone list and enter the folder but gives nobody the right to create in it.
    // The target lies two levels below, so the first missing parent is already refused.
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
    // The loop puts a space after each answer, the last one included, so the expected text ends in
    // one.
    EXPECT_EQ(result, "readonly-folder:0,-1 open-folder:0,0 unsearchable-folder:0,-1 ");
}

namespace {

constexpr uid_t otherUser = 65534;  // "nobody", as in runUnprivileged

// A link owned by owner, which only root can give away.
void plantLink(const std::string& text, const std::string& path, uid_t owner)
{
    ASSERT_EQ(::symlink(text.c_str(), path.c_str()), 0) << path;
    // lchown changes the owner of the link itself; chown would follow it and change the file or
    // folder behind it.
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
}

}  // namespace

// Another user's link in a folder that anyone may write into and only an entry's owner may delete
// from is there, but no way to anything: no file or folder behind it is written or made. A link of
// the writer's own in the same folder is followed.
TEST(LBFileAccess, LinkOfAnotherUserInASharedFolderLeadsNowhere)
{
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    TempDir dir;
    makeFolder(dir.file("elsewhere"), 0755);
    writeFile(dir.file("elsewhere/file.ptf"), "x");
    // 01777 is the sticky bit together with write permission for everyone, the two marks that make
    // the owner of a link matter.
    makeFolder(dir.file("shared"), 01777);
    plantLink("../elsewhere", dir.file("shared/planted"), otherUser);
    plantLink("../elsewhere/file.ptf", dir.file("shared/planted-file"), otherUser);
    plantLink("../elsewhere", dir.file("shared/own"), ::geteuid());
    struct Case {
        const char* path;
        int mode;
        int expected;
        LBFileFailure::Reason reason;
    };
    // Asking whether "shared/planted" is there does not follow the link, so the answer is 0 and no
    // reason is recorded. Asking for write permission, or for a file below it, would have to
    // follow it and is refused. The same questions through the writer's own link succeed.
    const std::vector<Case> cases = {
        {"shared/planted", 0, 0, LBFileFailure::None},
        {"shared/planted", 2, -1, LBFileFailure::ForeignLink},
        {"shared/planted-file", 0, 0, LBFileFailure::None},
        {"shared/planted-file", 2, -1, LBFileFailure::ForeignLink},
        {"shared/planted/file.ptf", 0, -1, LBFileFailure::ForeignLink},
        {"shared/planted/file.ptf", 2, -1, LBFileFailure::ForeignLink},
        {"shared/own", 2, 0, LBFileFailure::None},
        {"shared/own/file.ptf", 0, 0, LBFileFailure::None},
        {"shared/own/file.ptf", 2, 0, LBFileFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " mode " + std::to_string(c.mode));
        // Without this, the reason of a refused row could still be read in a later row that
        // expects none.
        LBFileFailure::clear();
        EXPECT_EQ(LBFile::access(dir.file(c.path).c_str(), c.mode), c.expected);
        EXPECT_EQ(LBFileFailure::getLast(), c.reason);
    }

    LBFileFailure::clear();
    EXPECT_FALSE(LBFile::recursiveMkdir(dir.file("shared/planted/new/deeper").c_str()));
    EXPECT_EQ(LBFileFailure::getLast(), LBFileFailure::ForeignLink);
    EXPECT_TRUE(LBFile::recursiveMkdir(dir.file("shared/own/mine").c_str()));
    // Looks behind both links at once: mine arrived through the writer's own one, and no folder
    // named new came through the planted one.
    EXPECT_EQ(entriesBelow(dir.file("elsewhere")), (std::vector<std::string>{"file.ptf", "mine"}));
}

// A folder is never made where a link to nothing points, nor below it.
TEST(LBFileMkdir, LinkToNothingIsNoWayToANewFolder)
{
    TempDir dir;
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    // The link is tried as the last name of the path and as a parent of it.
    for (const char* path : {"dangling", "dangling/sub"}) {
        SCOPED_TRACE(path);
        LBFileFailure::clear();
        EXPECT_FALSE(LBFile::recursiveMkdir(dir.file(path).c_str()));
        EXPECT_EQ(LBFileFailure::getLast(), LBFileFailure::DanglingLink);
        // Had the link been followed, a folder "nowhere" would stand beside it in this listing.
        EXPECT_EQ(entriesBelow(dir.path()), std::vector<std::string>{"dangling"});
    }
}

#endif
