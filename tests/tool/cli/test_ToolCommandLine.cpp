/*
 * Runs the built tool with various arguments and checks its exit code, its output streams and, in
 * several tests, the files left behind. The cases go from help and version through usage faults to
 * a job file that is absent and one that is empty. Each test works in its own TempDir, so nothing
 * left by one can affect another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

TEST(ToolCommandLine, HelpNamesBothCommands)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"--help"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kDone);
    EXPECT_NE(run.out.find("run"), std::string::npos);
    EXPECT_NE(run.out.find("demo"), std::string::npos);
}

TEST(ToolCommandLine, EachCommandHasItsHelp)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"run", "--help"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kDone);
    EXPECT_NE(run.out.find("JOB"), std::string::npos);
    const ToolRun demo = ToolRun::of({"demo", "--help"}, dir.path());
    EXPECT_EQ(demo.exitCode, ExitCodes::kDone);
    EXPECT_NE(demo.out.find("DIR"), std::string::npos);
    // demo without a folder name writes into a default folder, so the empty listing shows that
    // --help kept it from running.
    EXPECT_TRUE(FolderContents::of(dir.path()).empty());
}

TEST(ToolCommandLine, VersionIsTheProjectVersion)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"--version"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kDone);
    EXPECT_EQ(run.out, "0.1.0\n");
}

TEST(ToolCommandLine, UsageFaultsExitWithTwoAndOneLine)
{
    // In order: no command, an unknown one, run without its job, run with one job too many, an
    // unknown option after a command, and an unknown option alone.
    const std::vector<std::vector<std::string>> usages = {
        {}, {"build"}, {"run"}, {"run", "a.json", "b.json"}, {"demo", "--fast"}, {"--verbose"}};
    for (const auto& args : usages) {
        TempDir dir;
        const ToolRun run = ToolRun::of(args, dir.path());
        const std::string shown = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.exitCode, ExitCodes::kFault) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(run.err.rfind("scrivix: ", 0), 0U) << run.err;
        // The first line break must be the last character, so there is exactly one line. On empty
        // text both sides would be npos and match; the prefix check before this rules that out.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_TRUE(FolderContents::of(dir.path()).empty()) << shown;
    }
}

TEST(ToolCommandLine, AJobFileThatCannotBeReadIsAJobFault)
{
    TempDir dir;
    const ToolRun run = ToolRun::of({"run", "absent.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kFault);
    // The ending is the system's own text for ENOENT.
    EXPECT_EQ(run.err, "scrivix: absent.json: cannot be read: No such file or directory\n");
}

TEST(ToolCommandLine, AnEmptyJobWritesNothingAndSucceeds)
{
    TempDir dir;
    writeFile(dir.file("job.json"), "{}");
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FolderContents::of(dir.path()), std::vector<std::string>{"job.json"});
}
