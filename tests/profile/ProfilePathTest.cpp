// The path check and the file write of the profile writer, on a real temporary folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDProfileFileWriter.h"
#include "ProfileTestSupport.h"
#include "StatusAssert.h"
#include "TempDir.h"
#include "Unprivileged.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string emptyRecordFile = profileHeader() + emptyRecordBody;

// Writes the profile of an empty record to path and checks the status: exactly the expected
// message, or none when code is empty. With elsewhere, the host's path string is then pointed there
// and the same writer writes again, so that the file at elsewhere shows what the first write left
// in the writer's lines. Returns "ok" or what went wrong.
std::string writeEmptyRecord(LBString* path, bool overwrite, const std::string& code, const std::string& text,
                             const std::string& elsewhere = "")
{
    LBProfileFileInfo record;
    LBStatus status;
    LDProfileFileWriter writer(path, &record);
    writer.write(overwrite, &status);
    const ::testing::AssertionResult check =
        code.empty() ? statusIsClean(status) : statusFailedWith(status, code, text);
    if (!check) {
        return check.message();
    }
    if (!elsewhere.empty()) {
        *path = elsewhere.c_str();
        LBStatus again;
        writer.write(false, &again);
        const ::testing::AssertionResult clean = statusIsClean(again);
        if (!clean) {
            return std::string("writing elsewhere: ") + clean.message();
        }
    }
    return "ok";
}

// Makes folder the current folder until the guard goes.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder()
    {
        std::error_code error;
        fs::current_path(previous, error);
    }

private:
    fs::path previous;
};

TEST(ProfilePath, MissingFolderAndParentsAreCreated)
{
    TempDir dir;
    const std::string file = dir.file("a/\u03a9mega/c/profile.prf");
    LBString path(file.c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, false, "", ""));

    EXPECT_EQ(emptyRecordFile, readFile(file));
}

struct ExistingCase {
    const char* name;
    bool overwrite;
    const char* code;  // empty: no message
    bool replaced;
};

void PrintTo(const ExistingCase& c, std::ostream* out) { *out << c.name; }

class ProfileExistingFile : public ::testing::TestWithParam<ExistingCase> {};

TEST_P(ProfileExistingFile, OverwriteDecides)
{
    TempDir dir;
    const std::string file = dir.file("profile.prf");
    writeFile(file, "old content\n");
    LBString path(file.c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, GetParam().overwrite, GetParam().code, file));

    EXPECT_EQ(GetParam().replaced ? emptyRecordFile : std::string("old content\n"), readFile(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileExistingFile,
                         ::testing::Values(ExistingCase{"WithoutOverwriteRefused", false, "138", false},
                                           ExistingCase{"WithOverwriteReplaced", true, "", true}),
                         [](const ::testing::TestParamInfo<ExistingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProfilePath, BackslashPathIsNormalisedInTheHostString)
{
    TempDir dir;
    const std::string forward = dir.file("sub/deeper/profile.prf");
    LBString path(withBackslashes(forward).c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, false, "", ""));

    EXPECT_STREQ(forward.c_str(), path.getChar());
    EXPECT_EQ(emptyRecordFile, readFile(forward));
}

TEST(ProfilePath, BackslashPathReportsTheFolderInSlashForm)
{
    TempDir dir;
    writeFile(dir.file("blocker"), "a file where a folder should be");
    const std::string forward = dir.file("blocker/s\u00fcbfolder/profile.prf");
    LBString path(withBackslashes(forward).c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, true, "105", dir.file("blocker/s\u00fcbfolder")));

    EXPECT_STREQ(forward.c_str(), path.getChar());
}

TEST(ProfilePath, FolderBlockedByAFileReportsTheFolder)
{
    TempDir dir;
    writeFile(dir.file("blocker"), "a file where a folder should be");
    LBString path(dir.file("blocker/sub/deeper/profile.prf").c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, true, "105", dir.file("blocker/sub/deeper"), dir.file("after.prf")));

    EXPECT_EQ("a file where a folder should be", readFile(dir.file("blocker")));
    // The refused write added nothing to the lines.
    EXPECT_EQ(emptyRecordFile, readFile(dir.file("after.prf")));
}

TEST(ProfilePath, PathWithoutSlashIsInTheCurrentFolder)
{
    TempDir dir;
    CurrentFolder inside(dir.path());
    LBString path("profile.prf");

    EXPECT_EQ("ok", writeEmptyRecord(&path, false, "", ""));

    EXPECT_EQ(emptyRecordFile, readFile(dir.file("profile.prf")));
}

// Cases that need a user without special rights. "{dir}" stands for the test's folder, which
// holds "locked" (a folder nobody may write, with "locked/existing.prf") and "readonly.prf".
struct DeniedCase {
    const char* name;
    std::string path;
    std::string currentFolder;  // empty: unchanged
    bool overwrite;
    const char* code;
    std::string text;
    bool needsFolderRights;  // relies on a folder that may not be written
};

void PrintTo(const DeniedCase& c, std::ostream* out) { *out << c.name; }

std::string expand(const std::string& pattern, const TempDir& dir)
{
    const std::string mark = "{dir}";
    return pattern.compare(0, mark.size(), mark) == 0 ? dir.path() + pattern.substr(mark.size()) : pattern;
}

class ProfileDenied : public ::testing::TestWithParam<DeniedCase> {};

TEST_P(ProfileDenied, ReportsOneMessage)
{
    const DeniedCase& c = GetParam();
#if defined(_WIN32)
    if (c.needsFolderRights) {
        GTEST_SKIP() << "a folder's read-only attribute does not stop writing into it on Windows";
    }
#endif
    TempDir dir;
    fs::create_directory(dir.file("locked"));
    writeFile(dir.file("locked/existing.prf"), "kept\n");
    fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    writeFile(dir.file("readonly.prf"), "old\n");
    fs::permissions(dir.file("readonly.prf"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string path = expand(c.path, dir);
    const bool existedBefore = fileExists(path);

    const std::string outcome = runUnprivileged([&] {
        std::unique_ptr<CurrentFolder> inside;
        if (!c.currentFolder.empty()) {
            inside.reset(new CurrentFolder(expand(c.currentFolder, dir)));
        }
        LBString hostPath(path.c_str());
        return writeEmptyRecord(&hostPath, c.overwrite, c.code, expand(c.text, dir), dir.file("after.prf"));
    });

    EXPECT_EQ("ok", outcome);
    // A refused path adds nothing to the lines.
    EXPECT_EQ(emptyRecordFile, readFile(dir.file("after.prf")));
    EXPECT_EQ("old\n", readFile(dir.file("readonly.prf")));
    EXPECT_EQ("kept\n", readFile(dir.file("locked/existing.prf")));
    if (!existedBefore) {
        EXPECT_FALSE(fileExists(c.currentFolder.empty() ? path : expand(c.currentFolder, dir) + "/" + path));
    }
    // Windows removes no read-only file, so the folder could not be cleared away.
    fs::permissions(dir.file("readonly.prf"), fs::perms::owner_write, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDenied,
    ::testing::Values(
        DeniedCase{"FolderCannotBeCreated", "{dir}/locked/new/sub/profile.prf", "", true, "105", "{dir}/locked/new/sub",
                   true},
        DeniedCase{"FolderCannotBeWritten", "{dir}/locked/profile.prf", "", true, "105", "{dir}/locked", true},
        DeniedCase{"ExistingFileInUnwritableFolder", "{dir}/locked/existing.prf", "", true, "105", "{dir}/locked",
                   true},
        DeniedCase{"ReadOnlyFileWithOverwrite", "{dir}/readonly.prf", "", true, "105", "{dir}/readonly.prf", false},
        DeniedCase{"ReadOnlyFileWithoutOverwrite", "{dir}/readonly.prf", "", false, "138", "{dir}/readonly.prf", false},
        DeniedCase{"NoSlashInUnwritableCurrentFolder", "profile.prf", "{dir}/locked", true, "105", ".", true},
        DeniedCase{"OnlyLeadingSlashIsTheRoot", "/scrivix-profile-test-never-written.prf", "", true, "105", "/", true}),
    [](const ::testing::TestParamInfo<DeniedCase>& info) { return std::string(info.param.name); });

TEST(ProfileFileWrite, ReplacementRefusedAfterTheWriteReportsThePath)
{
#if !defined(_WIN32)
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "needs root, to hand the file to another user than the writer's";
    }
    // In a sticky folder only the owner of a file may replace it, although anyone may write it:
    // the path check passes, the text is written, and only putting it in place fails.
    TempDir dir;
    fs::create_directory(dir.file("shared"));
    fs::permissions(dir.file("shared"), fs::perms::all | fs::perms::sticky_bit);
    const std::string file = dir.file("shared/profile.prf");
    writeFile(file, "old\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);

    const std::string outcome = runUnprivileged([&] {
        LBString path(file.c_str());
        return writeEmptyRecord(&path, true, "105", file, dir.file("after.prf"));
    });

    EXPECT_EQ("ok", outcome);
    EXPECT_EQ("old\n", readFile(file));
    EXPECT_EQ(emptyRecordFile + "\n" + emptyRecordFile, readFile(dir.file("after.prf")));
#else
    GTEST_SKIP() << "sticky folders are a POSIX matter";
#endif
}

#if !defined(_WIN32)

// Runs work in a child whose files may not grow beyond limit bytes; an oversized write fails
// there instead of killing the child. Returns what work returns.
std::string runWithFileSizeLimit(std::size_t limit, const std::function<std::string()>& work)
{
    return runInChild([limit] { return limitFileSize(limit); }, work);
}

TEST(ProfileFileWrite, FailedWriteReportsThePathAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string file = dir.file("profile.prf");
    writeFile(file, "old\n");

    const std::string outcome = runWithFileSizeLimit(16, [&] {
        LBString path(file.c_str());
        LBProfileFileInfo record;
        LDProfileFileWriter writer(&path, &record);
        LBStatus failed;
        writer.write(true, &failed);
        const ::testing::AssertionResult check = statusFailedWith(failed, "105", file);
        if (!check) {
            return std::string("failed write: ") + check.message();
        }
        if (readFile(file) != "old\n") {
            return std::string("old file changed");
        }

        // With room again the next write holds the eight entries of the failed one too.
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = size.rlim_max;
        setrlimit(RLIMIT_FSIZE, &size);
        LBStatus status;
        writer.write(true, &status);
        const ::testing::AssertionResult clean = statusIsClean(status);
        return clean ? std::string("ok") : std::string("second write: ") + clean.message();
    });

    EXPECT_EQ("ok", outcome);
    EXPECT_EQ(emptyRecordFile + "\n" + emptyRecordFile, readFile(file));
}

#endif

TEST(ProfileFileWrite, PathThatIsAFolderReportsThePath)
{
    TempDir dir;
    fs::create_directory(dir.file("folder.prf"));
    LBString path(dir.file("folder.prf").c_str());

    EXPECT_EQ("ok", writeEmptyRecord(&path, true, "105", dir.file("folder.prf"), dir.file("after.prf")));

    EXPECT_TRUE(fs::is_directory(dir.file("folder.prf")));
    // The lines were built before the write failed, and stay.
    EXPECT_EQ(emptyRecordFile + "\n" + emptyRecordFile, readFile(dir.file("after.prf")));
}

}  // namespace
