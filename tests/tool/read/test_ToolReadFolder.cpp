// The folder that `scrivix read` makes, as a place in the file system: reached through links only
// as every output is, made with its missing parents and taken away on a fault as far as it was made
// here, and over an empty folder with that folder's permission bits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "Unprivileged.h"

using scrivix::cli::ExitCodes;

namespace fs = std::filesystem;

namespace {

const std::string emptyFile = "FILE_TYPE = MULTI_PHYS_TABLE;\n\nEND.\n\n";
const std::vector<std::string> jobFolder = {"job.json", "tables"};

constexpr uid_t otherUser = 65534;  // "nobody", as in runUnprivileged

// Folder modes of a test, as the test sets them: no umask in between.
void makeFolder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

// A link to nothing is no way to a folder: nothing is made through it, and it stays.
TEST(ToolReadFolder, ALinkToNothingIsRefused)
{
    for (const std::string place : {"dangling", "dangling/job"}) {
        SCOPED_TRACE(place);
        TempDir dir;
        writeFile(dir.file("f.ptf"), emptyFile);
        ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
        const ToolRun run = ToolRun::of({"read", "f.ptf", place}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kFault);
        EXPECT_EQ(run.err,
                  "scrivix: " + place + ": the folder cannot be made there: a link to a file that does not exist\n");
        EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"dangling", "f.ptf"}));
        EXPECT_EQ(fs::read_symlink(dir.file("dangling")), "nowhere");
    }
}

// A link of the reader's own to an empty folder is followed: the folder behind it is replaced, and
// the link stays.
TEST(ToolReadFolder, AnOwnLinkToAnEmptyFolderIsFollowed)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), emptyFile);
    fs::create_directories(dir.file("elsewhere"));
    fs::create_directory_symlink("elsewhere", dir.file("out"));
    const ToolRun run = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kExact) << run.err;
    EXPECT_EQ(FolderContents::of(dir.file("elsewhere")), jobFolder);
    EXPECT_TRUE(fs::is_symlink(dir.file("out")));
}

// Another user's link in a folder that anyone may write into and only an entry's owner may delete
// from (the system's temporary folder) is no way to the folder, as it is none to any output: the
// empty folder it points to, or a folder beyond it, is neither replaced nor made.
TEST(ToolReadFolder, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    for (const std::string place : {"shared/planted", "shared/planted/", "shared/planted/new"}) {
        SCOPED_TRACE(place);
        TempDir dir;
        writeFile(dir.file("f.ptf"), emptyFile);
        fs::create_directories(dir.file("elsewhere"));
        makeFolder(dir.file("shared"), 01777);
        ASSERT_EQ(::symlink("../elsewhere", dir.file("shared/planted").c_str()), 0);
        ASSERT_EQ(::lchown(dir.file("shared/planted").c_str(), otherUser, otherUser), 0);
        const ToolRun run = ToolRun::of({"read", "f.ptf", place}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kFault);
        EXPECT_EQ(run.err, "scrivix: " + place +
                               ": the folder cannot be made there: a link of another user in a folder that anyone may "
                               "write into\n");
        EXPECT_EQ(FolderContents::of(dir.path()),
                  (std::vector<std::string>{"elsewhere", "f.ptf", "shared", "shared/planted"}));
    }
}

// A build that fails removes what it made and nothing else: a folder reached again through ".."
// was there before and stays, though it was on the folder's way and is empty.
TEST(ToolReadFolder, AFailedBuildRemovesOnlyTheFoldersItMade)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), emptyFile);
    fs::create_directories(dir.file("keep"));
    // No file may grow: job.json is not written.
    const ToolRun run = ToolRun::of({"read", "f.ptf", "nx/../keep/sub/job"}, dir.path(), [] { limitFileSize(0); });
    EXPECT_EQ(run.exitCode, ExitCodes::kFault);
    EXPECT_EQ(run.err, "scrivix: nx/../keep/sub/job/job.json: cannot be written: File too large\n");
    EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"f.ptf", "keep"}));
}

// The folder takes the place of an empty one with its permission bits; a folder made takes those
// that the umask leaves.
TEST(ToolReadFolder, AnEmptyFolderKeepsItsMode)
{
    for (const mode_t mode : {0700, 0751, 0775, 01770}) {
        SCOPED_TRACE(std::to_string(mode));
        TempDir dir;
        writeFile(dir.file("f.ptf"), emptyFile);
        makeFolder(dir.file("out"), mode);
        const ToolRun run = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kExact) << run.err;
        EXPECT_EQ(FolderContents::of(dir.file("out")), jobFolder);
        EXPECT_EQ(modeOf(dir.file("out")), mode);
    }
    TempDir dir;
    writeFile(dir.file("f.ptf"), emptyFile);
    const mode_t umask = ::umask(027);
    ::umask(umask);
    const ToolRun run = ToolRun::of({"read", "f.ptf", "new"}, dir.path(), [] { ::umask(027); });
    EXPECT_EQ(run.exitCode, ExitCodes::kExact) << run.err;
    EXPECT_EQ(modeOf(dir.file("new")), 0750u);
}

// FILE is written into the folder under its own name, beside the job's own files: a name of theirs,
// in any case (which a disk that ignores case takes for the same name), is refused.
TEST(ToolReadFolder, ANameOfTheJobFolderIsRefusedInAnyCase)
{
    for (const std::string name :
         {"job.json", "JOB.JSON", "Job.Json", "tables", "Tables", "TABLES", "blocks", "BLOCKS", "table\xC5\xBF"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        writeFile(dir.file(name), emptyFile);
        const ToolRun run = ToolRun::of({"read", name, "out"}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kFault);
        EXPECT_EQ(run.err, "scrivix: " + name +
                               ": its name is one that the job folder takes for itself; rename the file first\n");
        EXPECT_FALSE(fs::exists(dir.file("out")));
    }
    for (const std::string name : {"job.jso", "tables.ptf", "xblocks", "job.json.ptf"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        writeFile(dir.file(name), emptyFile);
        const ToolRun run = ToolRun::of({"read", name, "out"}, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kExact) << run.err;
        EXPECT_EQ(FolderContents::of(dir.file("out")), jobFolder);
    }
}
