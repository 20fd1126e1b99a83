// Targets that are not plain files, on a real folder: a symbolic link (the file it points to is
// replaced and the link stays; a link to nothing is refused), a folder (the write fails with the
// message and nothing is created).

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "LBFileFailure.h"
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

// A link to a file that does not exist is refused as a file that cannot be written: nothing is
// created where it points, which may be anywhere.
TEST(OddTarget, SymbolicLinkHasTheFileItPointsToReplacedAndALinkToNothingIsRefused)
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
                const std::vector<std::string> expectedEntries = entriesBelow(dir.path());

                const std::string expectedStatus =
                    pointedExists ? "" : std::string(writer.code) + ":" + dir.file("lib/link") + "; failed";
                EXPECT_EQ(writer.write(dir.file("lib/link"), true, "NEW"), expectedStatus);

                EXPECT_TRUE(fs::is_symlink(dir.file("lib/link")));
                EXPECT_EQ(fs::read_symlink(dir.file("lib/link")).string(), linkText);
                if (pointedExists) {
                    EXPECT_FALSE(fs::is_symlink(pointed));
                    EXPECT_EQ(readFile(pointed), fresh);
                }
                EXPECT_EQ(entriesBelow(dir.path()), expectedEntries) << "a file or a temporary file is left";
            }
        }
    }
}

// Without overwrite a link is an existing file, whether or not it leads to one.
TEST(OddTarget, SymbolicLinkIsAnExistingFileWithoutOverwrite)
{
    for (const Writer& writer : writers()) {
        for (const bool pointedExists : {true, false}) {
            SCOPED_TRACE(std::string(writer.what) + (pointedExists ? ", pointed file present" : ", link dangling"));
            TempDir dir;
            fs::create_directories(dir.file("lib"));
            if (pointedExists) {
                writeFile(dir.file("lib/real"), "old\n");
            }
            fs::create_symlink("real", dir.file("lib/link"));
            const std::vector<std::string> before = entriesBelow(dir.path());

            EXPECT_EQ(writer.write(dir.file("lib/link"), false, "NEW"), "138:" + dir.file("lib/link") + "; failed");

            if (pointedExists) {
                EXPECT_EQ(readFile(dir.file("lib/real")), "old\n");
            }
            EXPECT_EQ(entriesBelow(dir.path()), before);
        }
    }
}

// Another user's link in a folder that anyone may write into and only an entry's owner may delete
// from (as the system's temporary folder) leads nowhere: as the target, it is a file that exists and
// may not be written; on the way to the target, its folder may not be written. The files and folders
// it points to stay as they were.
TEST(OddTarget, LinkPlantedByAnotherUserInASharedFolderIsNeverWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a link of another user can only be made as root";
    }
    constexpr uid_t otherUser = 65534;
    struct Case {
        const char* what;
        const char* target;  // below dir
        bool overwrite;
        const char* code;      // null: the writer's own code for a file that cannot be written
        const char* reported;  // below dir
    };
    const std::vector<Case> cases = {
        {"the link as the file, overwrite", "shared/parts", true, nullptr, "shared/parts"},
        {"the link as the file, no overwrite", "shared/parts", false, "138", "shared/parts"},
        {"the link as the folder", "shared/folder/new", true, nullptr, "shared/folder"},
        {"the link as a folder on the way", "shared/folder/missing/new", true, nullptr, "shared/folder/missing"},
    };
    for (const Writer& writer : writers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.what) + ", " + c.what);
            TempDir dir;
            fs::create_directories(dir.file("shared"));
            fs::permissions(dir.file("shared"), fs::perms::all | fs::perms::sticky_bit);
            fs::create_directories(dir.file("elsewhere"));
            writeFile(dir.file("elsewhere/parts"), "old\n");
            for (const auto& [link, pointed] : {std::pair<const char*, const char*>{"shared/parts", "elsewhere/parts"},
                                                {"shared/folder", "elsewhere"}}) {
                fs::create_symlink(dir.file(pointed), dir.file(link));
                ASSERT_EQ(::lchown(dir.file(link).c_str(), otherUser, otherUser), 0);
            }
            const std::vector<std::string> before = entriesBelow(dir.path());
            LBFileFailure::clear();

            const std::string code = c.code != nullptr ? c.code : writer.code;
            EXPECT_EQ(writer.write(dir.file(c.target), c.overwrite, "NEW"),
                      code + ":" + dir.file(c.reported) + "; failed");
            // The cause that a host names beside a file that cannot be written.
            EXPECT_EQ(LBFileFailure::getLast(), c.code != nullptr ? LBFileFailure::None : LBFileFailure::ForeignLink);

            EXPECT_EQ(readFile(dir.file("elsewhere/parts")), "old\n");
            EXPECT_EQ(entriesBelow(dir.path()), before);
        }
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
