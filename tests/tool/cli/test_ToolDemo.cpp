#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "Golden.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

const std::vector<std::string> demoFiles = {"logical-parts.ptf", "import-profile.txt", "entity.v", "default-part.ptf"};

void expectDemoFilesIn(const TempDir& dir, const std::string& folder)
{
    for (const std::string& name : demoFiles) {
        EXPECT_TRUE(matchesGolden("tool_demo_" + name, readFile(dir.file(folder + "/" + name)))) << name;
    }
}

std::string listedPaths(const std::string& folder)
{
    std::string listing;
    for (const std::string& name : demoFiles) {
        listing += folder + "/" + name + "\n";
    }
    return listing;
}

}  // namespace

TEST(ToolDemo, WritesTheBundledJobsAndListsThePaths)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"demo", "out/demo"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten);
    // The demo's cell declares a sized port without being a sized entity, as the writer allows.
    EXPECT_EQ(run.err, "scrivix: warning: /entity/cells/0: the port D is sized, and the cell is not a sized entity: "
                       "its module declares [size-1:0] without the size parameter, and does not compile as it "
                       "stands\n");
    EXPECT_EQ(run.out, listedPaths("out/demo"));
    expectDemoFilesIn(dir, "out/demo");
    EXPECT_EQ(FolderContents::of(dir.file("out/demo")).size(), demoFiles.size());
}

TEST(ToolDemo, WritesIntoScrivixDemoByDefault)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"demo"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(run.out, listedPaths("scrivix-demo"));
    expectDemoFilesIn(dir, "scrivix-demo");
}

TEST(ToolDemo, OverwritesTheFilesOfAnEarlierRun)
{
    TempDir dir;
    ASSERT_EQ(ToolRun::of({"demo", "d"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    writeFile(dir.file("d/entity.v"), "stale\n");
    const ToolRun again = ToolRun::of({"demo", "d/"}, dir.path());
    EXPECT_EQ(again.exitCode, ExitCodes::kAllWritten) << again.err;
    EXPECT_EQ(again.out, listedPaths("d"));
    expectDemoFilesIn(dir, "d");
}
