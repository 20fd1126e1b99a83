// Where `scrivix read`, `diff` and `show` take a file from and where read puts its folder: standard
// input for "-", the current folder filled in place, and nothing of the system's own (no temporary
// folder, no device) on the way, so that a user without special rights reads as any other does.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "Unprivileged.h"

using scrivix::cli::ExitCodes;

namespace fs = std::filesystem;

namespace {

const std::string rule = "{" + std::string(88, '=') + "}";
const std::string file = "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'RES'\n\n" + rule + "\n:'VALUE'  |'TOL'    ;\n" + rule +
                         "\n '10K'    |'1%'     \n '22K'    |'5%'     \n\nEND_PART\n\nEND.\n\n";

// Standard input of this process taken from a file for the object's life.
class StandardInputFrom {
public:
    explicit StandardInputFrom(const std::string& path) : saved(::dup(STDIN_FILENO))
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(descriptor, 0) << path;
        EXPECT_GE(::dup2(descriptor, STDIN_FILENO), 0);
        ::close(descriptor);
    }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;
    ~StandardInputFrom()
    {
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
    }

private:
    int saved;
};

ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

}  // namespace

// "-" is standard input for each command that reads a file; places in it are named "standard
// input", and the job read from it writes a file of a name of its own.
TEST(ToolReadInput, ADashReadsStandardInput)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), file);
    writeFile(dir.file("bad.ptf"), "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'A\n");
    {
        const StandardInputFrom input(dir.file("f.ptf"));
        const ToolRun read = ToolRun::inProcess({"read", "-", dir.file("out")});
        EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
    }
    EXPECT_NE(readFile(dir.file("out/job.json")).find("\"file\": \"standard-input.ptf\""), std::string::npos);
    {
        const StandardInputFrom input(dir.file("f.ptf"));
        const ToolRun show = ToolRun::inProcess({"show", "-"});
        EXPECT_EQ(show.exitCode, ExitCodes::kShown) << show.err;
        EXPECT_EQ(show.out, ToolRun::inProcess({"show", dir.file("f.ptf")}).out);
    }
    {
        const StandardInputFrom input(dir.file("f.ptf"));
        const ToolRun diff = ToolRun::inProcess({"diff", dir.file("f.ptf"), "-"});
        EXPECT_EQ(diff.exitCode, ExitCodes::kSame) << diff.err;
    }
    {
        const StandardInputFrom input(dir.file("bad.ptf"));
        const ToolRun read = ToolRun::inProcess({"read", "-", dir.file("bad")});
        EXPECT_EQ(read.exitCode, ExitCodes::kFault);
        EXPECT_EQ(read.err, "scrivix: standard input:4:1: the file ends inside the block of line 3: END_PART is "
                            "missing\n");
        EXPECT_FALSE(fs::exists(dir.file("bad")));
    }
    const ToolRun both = ToolRun::inProcess({"diff", "-", "-"});
    EXPECT_EQ(both.exitCode, ExitCodes::kFault);
    EXPECT_EQ(both.err, "scrivix: standard input: only one of OLD and NEW can be read from standard input\n");
}

// The current folder, empty, is filled where it is: whoever works in it stays in a folder that is
// there, and the job runs inside it. One that holds anything is refused as any other folder.
TEST(ToolReadInput, TheCurrentFolderIsFilledInPlace)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), file);
    fs::create_directories(dir.file("here"));
    const ino_t before = inodeOf(dir.file("here"));
    const ToolRun read = ToolRun::of({"read", "../f.ptf", "."}, dir.file("here"));
    EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
    EXPECT_EQ(inodeOf(dir.file("here")), before);
    EXPECT_EQ(FolderContents::of(dir.file("here")),
              (std::vector<std::string>{"job.json", "tables", "tables/1-RES.csv"}));
    EXPECT_EQ(FolderContents::of(dir.path()),
              (std::vector<std::string>{"f.ptf", "here", "here/job.json", "here/tables", "here/tables/1-RES.csv"}));
    const ToolRun again = ToolRun::of({"read", "../f.ptf", "."}, dir.file("here"));
    EXPECT_EQ(again.exitCode, ExitCodes::kFault);
    EXPECT_EQ(again.err, "scrivix: .: the folder exists and is not empty\n");
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("here"));
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("here/f.ptf")), file);
}

// A user without special rights reads a file with no temporary folder to be had: the check is made
// in memory, and nothing but the folder asked for is made.
TEST(ToolReadInput, AUserWithoutSpecialRightsReadsWithoutATemporaryFolder)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), file);
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add | fs::perm_options::nofollow);
    // Under memcheck (whose preloaded library stands in LD_PRELOAD), which keeps files of its own in
    // the temporary folder, that folder stays.
    const char* preloaded = std::getenv("LD_PRELOAD");
    const bool underMemcheck = preloaded != nullptr && std::strstr(preloaded, "vgpreload") != nullptr;
    const std::vector<std::string> environment =
        underMemcheck ? std::vector<std::string>{} : std::vector<std::string>{"TMPDIR=" + dir.file("no-such-folder")};
    const std::string result = runUnprivileged([&dir, &environment] {
        const ToolRun read = ToolRun::ofProgram(ToolRun::toolPath(), {"read", "f.ptf", "out"}, dir.path(), environment);
        return std::to_string(read.exitCode) + " " + read.err;
    });
    EXPECT_EQ(result, "0 ");
    EXPECT_EQ(FolderContents::of(dir.path()),
              (std::vector<std::string>{"f.ptf", "out", "out/job.json", "out/tables", "out/tables/1-RES.csv"}));
}
