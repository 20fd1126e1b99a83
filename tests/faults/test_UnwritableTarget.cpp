// Three targets chosen by init, the second one's folder made unwritable between init and
// writePtfFile: the first file is written whole, the second is reported and left as it was, and the
// third is not touched. Runs as an unprivileged user, since root may write anywhere.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "LBString.h"
#include "LDPtfWriter.h"
#include "TempDir.h"
#include "Unprivileged.h"

namespace {

const std::vector<std::string> kFiles = {"a/one.ptf", "b/two.ptf", "c/three.ptf"};

// How the three targets are chosen: three calls of init with a path each (every part goes into
// every file), or one call without a path (each file gets the part that names it).
enum class Choice { PathPerCall, FileNamesOfParts };

// In the child: the old files, the targets, the folder made unwritable, the write. Hands back init's
// answers and the status.
std::string writeWithSecondFolderLocked(const TempDir& dir, Choice choice)
{
    std::vector<std::string> paths;
    for (const std::string& file : kFiles) {
        paths.push_back(dir.file(file));
        std::filesystem::create_directories(dir.file(file.substr(0, 1)));
        writeFile(paths.back(), "old " + file + "\n");
    }
    auto parts = markedParts("NEW", 3, 200, paths);
    LDPtfWriter writer(parts.get(), nullptr);
    LBStatus status;
    std::string answers = "init:";
    if (choice == Choice::PathPerCall) {
        for (const std::string& path : paths) {
            LBString target(path.c_str());
            answers += writer.init(&target, true, &status) ? "1" : "0";
        }
    } else {
        answers += writer.init(nullptr, true, &status) ? "1" : "0";
    }
    if (::chmod(dir.file("b").c_str(), 0555) != 0) {
        return "chmod failed";
    }
    writer.writePtfFile(&status);
    ::chmod(dir.file("b").c_str(), 0755);
    return answers + " " + summaryOf(status);
}

}  // namespace

TEST(UnwritableTarget, SecondFolderLockedAfterInitStopsTheWalkThere)
{
    for (const Choice choice : {Choice::PathPerCall, Choice::FileNamesOfParts}) {
        SCOPED_TRACE(choice == Choice::PathPerCall ? "a path per init call" : "file names of the parts");
        TempDir dir;
        const std::string answers = runUnprivileged([&] { return writeWithSecondFolderLocked(dir, choice); });

        const std::string inits = choice == Choice::PathPerCall ? "init:111" : "init:1";
        EXPECT_EQ(answers, inits + " 104:" + dir.file("b/two.ptf") + "; failed");

        // The first file as the writer writes it when nothing is in the way.
        TempDir reference;
        std::vector<std::string> referencePaths;
        for (const std::string& file : kFiles) {
            referencePaths.push_back(reference.file(file));
        }
        auto parts = markedParts("NEW", 3, 200, referencePaths);
        LDPtfWriter writer(parts.get(), nullptr);
        LBStatus status;
        if (choice == Choice::PathPerCall) {
            LBString target(referencePaths[0].c_str());
            ASSERT_TRUE(writer.init(&target, true, &status));
        } else {
            ASSERT_TRUE(writer.init(nullptr, true, &status));
        }
        writer.writePtfFile(&status);
        ASSERT_EQ(summaryOf(status), "");

        const std::string first = readFile(dir.file("a/one.ptf"));
        EXPECT_EQ(first, readFile(reference.file("a/one.ptf")));
        EXPECT_EQ(first.rfind("FILE_TYPE = MULTI_PHYS_TABLE;\n", 0), 0u);
        EXPECT_EQ(first.substr(first.size() - 6), "END.\n\n");
        EXPECT_EQ(readFile(dir.file("b/two.ptf")), "old b/two.ptf\n");
        EXPECT_EQ(readFile(dir.file("c/three.ptf")), "old c/three.ptf\n");
        EXPECT_EQ(entriesBelow(dir.path()),
                  (std::vector<std::string>{"a", "a/one.ptf", "b", "b/two.ptf", "c", "c/three.ptf"}));
    }
}
