// Targets that are not plain files, on a real folder: a symbolic link (the file it points to is
// replaced and the link stays), a folder (the write fails with the message and nothing is created).

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "LBProfileFileInfo.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Writer {
    const char* what;
    const char* code;  // of a file that cannot be written
    std::function<std::string(const std::string& path, bool overwrite, const std::string& marker)> write;
};

std::vector<Writer> writers()
{
    return {
        {"part table file", "104",
         [](const std::string& path, bool overwrite, const std::string& marker) {
             return writePartTable(path, overwrite, *markedParts(marker, 2, 30));
         }},
        {"import profile", "105",
         [](const std::string& path, bool overwrite, const std::string& marker) {
             LBProfileFileInfo info;
             fillMarkedProfile(info, marker, 12);
             return writeProfile(path, overwrite, info);
         }},
    };
}

// The text a writer gives for marker, written to a plain new file.
std::string textOf(const Writer& writer, const std::string& marker)
{
    TempDir scratch;
    const std::string path = scratch.file("plain");
    EXPECT_EQ(writer.write(path, false, marker), "");
    return readFile(path);
}

struct LinkCase {
    const char* what;
    // Makes the links below dir and the old file where given; the link to write through is lib/link.
    std::function<void(const TempDir& dir)> make;
    const char* pointedFile;  // relative to dir
};

std::vector<LinkCase> linkCases()
{
    return {
        {"link beside its file",
         [](const TempDir& dir) {
             fs::create_directories(dir.file("lib"));
             fs::create_symlink("real", dir.file("lib/link"));
         },
         "lib/real"},
        {"absolute link into another folder",
         [](const TempDir& dir) {
             fs::create_directories(dir.file("lib"));
             fs::create_directories(dir.file("other"));
             fs::create_symlink(dir.file("other/real"), dir.file("lib/link"));
         },
         "other/real"},
        {"chain of two links",
         [](const TempDir& dir) {
             fs::create_directories(dir.file("lib"));
             fs::create_directories(dir.file("other"));
             fs::create_symlink("middle", dir.file("lib/link"));
             fs::create_symlink("../other/real", dir.file("lib/middle"));
         },
         "other/real"},
    };
}

}  // namespace

TEST(OddTarget, SymbolicLinkHasTheFileItPointsToReplacedAndStays)
{
    for (const Writer& writer : writers()) {
        const std::string fresh = textOf(writer, "NEW");
        for (const LinkCase& link : linkCases()) {
            for (const bool pointedExists : {true, false}) {
                SCOPED_TRACE(std::string(writer.what) + ", " + link.what +
                             (pointedExists ? ", pointed file present" : ", link dangling"));
                TempDir dir;
                link.make(dir);
                const std::string pointed = dir.file(link.pointedFile);
                if (pointedExists) {
                    writeFile(pointed, "old text of the pointed file\n");
                }
                const std::string linkText = fs::read_symlink(dir.file("lib/link")).string();
                std::vector<std::string> expectedEntries = entriesBelow(dir.path());
                if (!pointedExists) {
                    expectedEntries.push_back(link.pointedFile);
                    std::sort(expectedEntries.begin(), expectedEntries.end());
                }

                EXPECT_EQ(writer.write(dir.file("lib/link"), true, "NEW"), "");

                EXPECT_TRUE(fs::is_symlink(dir.file("lib/link")));
                EXPECT_EQ(fs::read_symlink(dir.file("lib/link")).string(), linkText);
                EXPECT_FALSE(fs::is_symlink(pointed));
                EXPECT_EQ(readFile(pointed), fresh);
                EXPECT_EQ(entriesBelow(dir.path()), expectedEntries) << "a temporary file is left";
            }
        }
    }
}

TEST(OddTarget, SymbolicLinkToAnExistingFileIsRefusedWithoutOverwrite)
{
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.what);
        TempDir dir;
        fs::create_directories(dir.file("lib"));
        writeFile(dir.file("lib/real"), "old\n");
        fs::create_symlink("real", dir.file("lib/link"));

        EXPECT_EQ(writer.write(dir.file("lib/link"), false, "NEW"), "138:" + dir.file("lib/link") + "; failed");

        EXPECT_EQ(readFile(dir.file("lib/real")), "old\n");
        EXPECT_EQ(entriesBelow(dir.path()), (std::vector<std::string>{"lib", "lib/link", "lib/real"}));
    }
}

// A folder at the target's path: without overwrite it is an existing file that may not be replaced;
// with overwrite the path test passes (a folder one may write into) and the write itself fails.
TEST(OddTarget, FolderAsTargetFailsWithTheMessageAndNothingIsCreated)
{
    for (const Writer& writer : writers()) {
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(std::string(writer.what) + (overwrite ? ", overwrite" : ", no overwrite"));
            TempDir dir;
            const std::string target = dir.file("lib/parts");
            fs::create_directories(target);
            writeFile(dir.file("lib/parts/inside"), "kept\n");
            const std::vector<std::string> before = entriesBelow(dir.path());

            const std::string code = overwrite ? writer.code : "138";
            EXPECT_EQ(writer.write(target, overwrite, "NEW"), code + ":" + target + "; failed");

            EXPECT_TRUE(fs::is_directory(target));
            EXPECT_EQ(readFile(dir.file("lib/parts/inside")), "kept\n");
            EXPECT_EQ(entriesBelow(dir.path()), before);
        }
    }
}
