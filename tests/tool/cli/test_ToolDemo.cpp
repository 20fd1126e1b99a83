#include <gtest/gtest.h>

#include <filesystem>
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
// The jobs as the folder holds them, and their named tables: the golden job of the named form.
const std::vector<std::string> jobFiles = {"job.json", "tables/1-RES_0402.csv", "tables/2-DRV.csv",
                                           "default-part-job.json"};

void expectDemoFilesIn(const TempDir& dir, const std::string& folder)
{
    for (const std::string& name : demoFiles) {
        EXPECT_TRUE(matchesGolden("tool_demo_" + name, readFile(dir.file(folder + "/" + name)))) << name;
    }
    for (const std::string& name : jobFiles) {
        EXPECT_TRUE(matchesGolden("jobs/named/" + name, readFile(dir.file(folder + "/" + name)))) << name;
    }
}

// Each job's files, then what it writes.
std::string listedPaths(const std::string& folder)
{
    std::string listing;
    for (const std::string& name :
         {jobFiles[0], jobFiles[1], jobFiles[2], demoFiles[0], demoFiles[1], demoFiles[2], jobFiles[3], demoFiles[3]}) {
        listing += folder + "/" + name + "\n";
    }
    return listing;
}

// The files of a golden job copied into dir, and the job run there.
ToolRun runGoldenJob(const TempDir& dir, const std::string& form, const std::vector<std::string>& files,
                     const std::string& job)
{
    for (const std::string& name : files) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        writeFile(dir.file(name), readFile(testDataDir() + "/jobs/" + form + "/" + name));
    }
    return ToolRun::of({"run", job}, dir.path());
}

}  // namespace

TEST(ToolDemo, WritesTheBundledJobsAndListsThePaths)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"demo", "out/demo"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, listedPaths("out/demo"));
    expectDemoFilesIn(dir, "out/demo");
    // The files, and the folder of the tables.
    EXPECT_EQ(FolderContents::of(dir.file("out/demo")).size(), demoFiles.size() + jobFiles.size() + 1);
}

// The jobs that the demo leaves in its folder run there, and write the same files again.
TEST(ToolDemo, TheJobsInTheFolderWriteTheFilesAgain)
{
    TempDir dir;
    ASSERT_EQ(ToolRun::of({"demo", "d"}, dir.path()).exitCode, 0);
    for (const std::string& name : demoFiles) {
        writeFile(dir.file("d/" + name), "stale\n");
    }
    for (const char* job : {"job.json", "default-part-job.json"}) {
        const ToolRun run = ToolRun::of({"run", job}, dir.file("d"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    expectDemoFilesIn(dir, "d");
}

// One golden job of each form: the named tables of the demo, and the same parts in the plain layout
// (one table inline, one in a CSV file) write the same part table file.
TEST(ToolDemo, TheGoldenJobsOfBothFormsWriteTheSameFile)
{
    for (const auto& [form, files] :
         {std::pair<std::string, std::vector<std::string>>{"named", {jobFiles[0], jobFiles[1], jobFiles[2]}},
          std::pair<std::string, std::vector<std::string>>{"positional", {"job.json", "tables/2-DRV.csv"}}}) {
        SCOPED_TRACE(form);
        TempDir dir;
        const ToolRun run = runGoldenJob(dir, form, files, "job.json");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(matchesGolden("tool_demo_logical-parts.ptf", readFile(dir.file("logical-parts.ptf"))));
    }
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
