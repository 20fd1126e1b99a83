// The writers' path handling against the Windows file system: drive letters and backslashes,
// UTF-8 folder names that must reach the file system as UTF-16, the bare drive as the directory
// of a file in a drive's root, and the read-only attribute in place of Unix modes.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include "LBProfileFileInfo.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDProfileFileWriter.h"
#include "LDPtfWriter.h"
#include "StatusAssert.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// One writer as the host drives it: given a path, an overwrite flag and a status, it checks the
// path and writes its file.
struct WriterCase {
    const char* name;
    const char* failureCode;  // the writer's code for a place that cannot be written
    const char* extension;
    const char* textStart;  // how every file of this writer begins
    std::function<void(LBString* path, bool overwrite, LBStatus* status)> run;
};

// Names the case in test output.
void PrintTo(const WriterCase& writer, std::ostream* out) { *out << writer.name; }

void runPtfWriter(LBString* path, bool overwrite, LBStatus* status)
{
    LDPtfWriter writer(nullptr, nullptr);
    if (writer.init(path, overwrite, status)) {
        writer.writePtfFile(status);
    }
}

void runProfileWriter(LBString* path, bool overwrite, LBStatus* status)
{
    LBProfileFileInfo info;
    LDProfileFileWriter writer(path, &info);
    writer.write(overwrite, status);
}

std::string backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::wstring widened(const std::string& utf8) { return fs::u8path(utf8).wstring(); }

DWORD attributesOf(const std::string& utf8Path) { return GetFileAttributesW(widened(utf8Path).c_str()); }

bool setReadOnly(const std::string& utf8Path, bool readOnly)
{
    const DWORD attributes = attributesOf(utf8Path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD changed = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesW(widened(utf8Path).c_str(), changed) != 0;
}

// Clears the read-only attribute again when the test ends, so that the folder can be removed.
class ReadOnlyFor {
public:
    explicit ReadOnlyFor(std::string utf8Path) : path(std::move(utf8Path)) { set = setReadOnly(path, true); }
    ~ReadOnlyFor() { setReadOnly(path, false); }
    ReadOnlyFor(const ReadOnlyFor&) = delete;
    ReadOnlyFor& operator=(const ReadOnlyFor&) = delete;
    bool set;

private:
    std::string path;
};

std::vector<std::wstring> entriesOf(const std::string& utf8Folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(utf8Folder))) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool startsWithDrive(const std::string& path)
{
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '/';
}

class WindowsPaths : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WindowsPaths, DriveLetterBackslashesAndNonAsciiFoldersReachTheFileSystemAsUtf16)
{
    const WriterCase& writer = GetParam();
    TempDir dir;
    ASSERT_TRUE(startsWithDrive(dir.path())) << dir.path();
    // "Ωmega\über\out" below the temporary folder, with backslashes throughout.
    const std::string normalised = dir.file("\xCE\xA9mega/\xC3\xBC"
                                            "ber/out") +
                                   writer.extension;
    LBString path(backslashed(normalised).c_str());
    LBStatus status;
    writer.run(&path, false, &status);

    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(std::string(path.getChar()), normalised) << "the path is turned to \"/\" in place";
    // The folders carry the very characters: UTF-16 names, not the UTF-8 bytes read as ANSI.
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::wstring>{L"\u03A9mega"});
    EXPECT_EQ(entriesOf(dir.file("\xCE\xA9mega")), std::vector<std::wstring>{L"\u00FCber"});
    const fs::path file = fs::path(widened(dir.path())) / L"\u03A9mega" / L"\u00FCber" /
                          (std::wstring(L"out") + widened(writer.extension));
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(readFile(normalised).rfind(writer.textStart, 0), 0u);
}

TEST_P(WindowsPaths, FileInADrivesRootIsTestedAgainstTheRootItself)
{
    const WriterCase& writer = GetParam();
    TempDir dir;
    ASSERT_TRUE(startsWithDrive(dir.path())) << dir.path();
    const std::string drive = dir.path().substr(0, 2);  // "C:"
    static std::atomic<unsigned> counter{0};
    const std::string name = "scrivix-root-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(counter++) + writer.extension;

    // What the drive's root allows this user decides the answer; under Wine and for an
    // administrator files may be created there.
    const std::string probe = drive + "/" + name + ".probe";
    const HANDLE handle = CreateFileW(widened(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const bool rootWritable = handle != INVALID_HANDLE_VALUE;
    if (rootWritable) {
        CloseHandle(handle);
    }

    for (const std::string& given : {drive + "/" + name, drive + "\\" + name}) {
        SCOPED_TRACE(given);
        const std::string normalised = drive + "/" + name;
        LBString path(given.c_str());
        LBStatus status;
        writer.run(&path, false, &status);
        EXPECT_EQ(std::string(path.getChar()), normalised);
        if (rootWritable) {
            // "C:" alone would be the drive's current folder; the root is meant and is written.
            EXPECT_TRUE(statusIsClean(status));
            EXPECT_EQ(readFile(normalised).rfind(writer.textStart, 0), 0u);
            EXPECT_TRUE(fs::is_regular_file(fs::path(widened(drive + "\\" + name))));
        } else {
            EXPECT_TRUE(statusFailedWith(status, writer.failureCode, drive));
        }
        DeleteFileW(widened(normalised).c_str());
    }
}

TEST_P(WindowsPaths, ReadOnlyAttributeRefusesTheFileUntilItIsCleared)
{
    const WriterCase& writer = GetParam();
    TempDir dir;
    const std::string target = dir.file("kept") + writer.extension;
    writeFile(target, "old\n");
    {
        ReadOnlyFor readOnly(target);
        ASSERT_TRUE(readOnly.set);
        struct Case {
            bool overwrite;
            const char* code;
        };
        for (const Case& c : {Case{true, writer.failureCode}, Case{false, "138"}}) {
            SCOPED_TRACE(c.overwrite ? "overwrite allowed" : "overwrite not allowed");
            LBString path(backslashed(target).c_str());
            LBStatus status;
            writer.run(&path, c.overwrite, &status);
            EXPECT_TRUE(statusFailedWith(status, c.code, target));
            EXPECT_EQ(readFile(target), "old\n");
        }
    }

    // Without the attribute the file is replaced whole (MoveFileExW over it) and nothing of the
    // replacement stays beside it.
    LBString path(backslashed(target).c_str());
    LBStatus status;
    writer.run(&path, true, &status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(readFile(target).rfind(writer.textStart, 0), 0u);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::wstring>{L"kept" + widened(writer.extension)});
    EXPECT_EQ(attributesOf(target) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_P(WindowsPaths, ReadOnlyAttributeOfAFolderDoesNotStopNewFiles)
{
    // Windows keeps the attribute on folders for the shell and does not stop writing into them.
    const WriterCase& writer = GetParam();
    TempDir dir;
    const std::string folder = dir.file("marked");
    fs::create_directory(fs::u8path(folder));
    ReadOnlyFor readOnly(folder);
    ASSERT_TRUE(readOnly.set);

    const std::string target = folder + "/new" + writer.extension;
    LBString path(target.c_str());
    LBStatus status;
    writer.run(&path, false, &status);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_EQ(readFile(target).rfind(writer.textStart, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Writers, WindowsPaths,
                         ::testing::Values(WriterCase{"PartTable", "104", ".ptf", "FILE_TYPE = MULTI_PHYS_TABLE;\n",
                                                      runPtfWriter},
                                           WriterCase{"ImportProfile", "105", ".prf", ";", runProfileWriter}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
