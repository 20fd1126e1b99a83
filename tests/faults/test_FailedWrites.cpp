// A write that fails midway, on a real folder: the file that was there stays exactly as it was, no
// temporary file is left beside it, and the writer reports its code with the path.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FailingFsync.h"
#include "FaultSupport.h"
#include "LBFileFailure.h"
#include "LBFileOutputStream.h"
#include "LBProfileFileInfo.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// One writer's output: a small complete file to begin with, then a large one over it.
struct Output {
    const char* what;
    const char* fileName;
    const char* code;
    std::function<std::string(const std::string&)> writeOld;
    std::function<std::string(const std::string&)> writeLarge;
};

std::vector<Output> outputs()
{
    return {
        {"part table file", "parts.ptf", "104",
         [](const std::string& path) { return writePartTable(path, true, *markedParts("OLD", 1, 40)); },
         // Two parts of 4000 rows: some 600 KB.
         [](const std::string& path) { return writePartTable(path, true, *markedParts("NEW", 2, 4000)); }},
        {"import profile", "import-profile.txt", "105",
         [](const std::string& path) {
             LBProfileFileInfo info;
             fillMarkedProfile(info, "OLD", 10);
             return writeProfile(path, true, info);
         },
         // 5000 column translations: some 230 KB.
         [](const std::string& path) {
             LBProfileFileInfo info;
             fillMarkedProfile(info, "NEW", 5000);
             return writeProfile(path, true, info);
         }},
    };
}

// A tmpfs of its own, mounted for the test and unmounted with the object.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, const char* size) : folder(folder)
    {
        fs::create_directories(folder);
        const std::string options = std::string("size=") + size + ",mode=0777";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted = true;
        } else {
            reason = std::strerror(errno);
        }
    }
    ~SmallFileSystem()
    {
        if (mounted) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return mounted; }
    const std::string& whyNot() const { return reason; }

private:
    std::string folder;
    bool mounted = false;
    std::string reason;
};

using Write = std::function<std::string()>;

// A write's summary and the reason of the failure it recorded, which a host names beside the code:
// "SUMMARY (REASON)".
std::string withReason(const Write& write)
{
    LBFileFailure::clear();
    const std::string summary = write();
    return summary + " (" + LBFileFailure::describe(LBFileFailure::getLast()) + ")";
}

// Each writer writes its small file into lib/ and then, under the fault, its large one over it, which
// must fail: the writer reports its code with the path and the failure its reason, the small file
// stays whole and lib/ holds nothing else. underFault runs the large write and gives withReason's text.
void expectEveryLargeWriteToFail(LBFileFailure::Reason reason,
                                 const std::function<std::string(const Write&)>& underFault)
{
    for (const Output& output : outputs()) {
        SCOPED_TRACE(output.what);
        TempDir dir;
        const std::string path = dir.file(std::string("lib/") + output.fileName);
        ASSERT_EQ(output.writeOld(path), "");
        const std::string old = readFile(path);
        ASSERT_GT(old.size(), 200u);

        const std::string summary = underFault([&] { return output.writeLarge(path); });

        EXPECT_EQ(summary,
                  std::string(output.code) + ":" + path + "; failed (" + LBFileFailure::describe(reason) + ")");
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(entriesBelow(dir.path()), (std::vector<std::string>{"lib", std::string("lib/") + output.fileName}));
    }
}

}  // namespace

// The file may not grow beyond 64 KiB: the large write fails with EFBIG after the first 64 KiB of
// the new text.
TEST(FailedWrite, FileSizeLimitKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    expectEveryLargeWriteToFail(LBFileFailure::FileTooLarge, [](const Write& write) {
        return runInChild([] { return limitFileSize(64 * 1024); }, [&] { return withReason(write); });
    });
}

// A file system of 128 KiB that the old file already shares: the large write runs out of room, and
// the failure is named a full disk.
TEST(FailedWrite, FullFileSystemKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    for (const Output& output : outputs()) {
        SCOPED_TRACE(output.what);
        TempDir dir;
        const SmallFileSystem small(dir.file("small"), "128k");
        if (!small.isMounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << small.whyNot();
        }
        const std::string path = dir.file(std::string("small/") + output.fileName);
        ASSERT_EQ(output.writeOld(path), "");
        const std::string old = readFile(path);

        EXPECT_EQ(withReason([&] { return output.writeLarge(path); }),
                  std::string(output.code) + ":" + path + "; failed (no space left on the disk)");

        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(entriesBelow(dir.file("small")), std::vector<std::string>{output.fileName});
    }
}

// The flush to disk that close makes before the rename fails (EIO): close reports it, the file that
// was there stays whole and the temporary file goes; each writer reports its code with the path.
TEST(FailedWrite, FlushToDiskFailingAtCloseKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    {
        SCOPED_TRACE("output stream");
        TempDir dir;
        const std::string path = dir.file("lib/notes.txt");
        fs::create_directories(dir.file("lib"));
        writeFile(path, "old text\n");
        LBFileOutputStream stream(path.c_str(), LBFileOutputStream::Replace);
        ASSERT_TRUE(stream.write("new text\n", 1));
        {
            const FailingFsync failing;
            EXPECT_FALSE(stream.close());
            EXPECT_GE(failing.failedCalls(), 1);
        }
        EXPECT_EQ(readFile(path), "old text\n");
        EXPECT_EQ(entriesBelow(dir.path()), (std::vector<std::string>{"lib", "lib/notes.txt"}));
    }
    expectEveryLargeWriteToFail(LBFileFailure::InputOutput, [](const Write& write) {
        const FailingFsync failing;
        const std::string summary = withReason(write);
        EXPECT_GE(failing.failedCalls(), 1);
        return summary;
    });
}
