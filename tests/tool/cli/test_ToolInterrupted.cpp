// scrivix stopped by a signal while it writes a file: the temporary file beside the target goes, the
// old file stays whole, and the tool ends by that signal, as a program does by default. The tool is
// held at the instant each test needs by the hold library (HoldPoint), so that the signal lands
// there whatever the machine's load.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "HoldPoint.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

// A part table file of about 6 MB from a job of some 70 KB: default part blocks, each with the 1,000
// properties of the template in both its sections. Its text is a block large enough for the tool
// to fault its pages in on a thread beside the writer.
std::string largeJob()
{
    std::string properties;
    for (int i = 0; i < 1000; ++i) {
        properties += (i > 0 ? ", " : "") + std::string(R"({"name": "PROPERTY_)") + std::to_string(i) +
                      R"(", "value": ")" + (i % 3 == 0 ? "" : "V" + std::to_string(i)) + R"(", "context": "3"})";
    }
    std::string names = R"([["NAME"])";
    for (int i = 0; i < 150; ++i) {
        names += R"(, ["PART_)" + std::to_string(i) + R"("])";
    }
    return R"({"templates": {"ZNT/Ptf/PtfProperty": [)" + properties + R"(]}, )" +
           R"("partTable": {"file": "big.ptf", "overwrite": true, "defaultPartNames": )" + names + "]}}";
}

const char* const smallJob =
    R"({"partTable": {"file": "big.ptf", "overwrite": true, "logicalParts": [{"name": "P", "keyColumns": [2, 2], )"
    R"("table": [["", "", "K"], [], [], ["", "", "v"]]}]}})";

// The job of a part table file of about 5 MB: one logical part of 60,000 rows, which reads into one
// large table. Its table is the CSV file rows.csv beside job.json, which loads far quicker than the
// same rows in JSON, under valgrind above all.
void writeLargeReadJob(const TempDir& dir)
{
    std::string rows = ",,VALUE,PART_NUMBER,DESCR,SUPPLIER\n\n\n";
    for (int r = 0; r < 60000; ++r) {
        rows += ",,R" + std::to_string(r) + ",PN-" + std::to_string(r) + ",some description of the part,S" +
                std::to_string(r % 7) + "\n";
    }
    writeFile(dir.file("rows.csv"), rows);
    writeFile(
        dir.file("job.json"),
        R"({"partTable": {"file": "big.ptf", "overwrite": true, "logicalParts": [{"name": "P", )"
        R"("keyColumns": [2, 2], "injectedColumns": [3, 3], "additionalColumns": [4, 5], "table": "rows.csv"}]}})");
}

// How a run of the tool ended.
struct End {
    bool signalled = false;
    int signal = 0;
    int exitCode = -1;
};

End waitFor(int child)
{
    int state = 0;
    End end;
    if (waitpid(child, &state, 0) != child) {
        return end;
    }
    end.signalled = WIFSIGNALED(state);
    end.signal = end.signalled ? WTERMSIG(state) : 0;
    end.exitCode = WIFEXITED(state) ? WEXITSTATUS(state) : -1;
    return end;
}

// `scrivix run job.json` in folder, held at the point; once it is held there, the signal is sent,
// and then the tool goes on. The tool starts with the stopping signals at their default action and
// not blocked, whatever this process was started with (a shell's background job ignores SIGINT);
// inChild prepares the child further before the exec.
End runHeldAndSignalled(const std::string& folder, HoldPoint& hold, int signal,
                        const std::function<void()>& inChild = nullptr,
                        const std::vector<std::string>& args = {"run", "job.json"})
{
    const int child = ToolRun::start(args, folder, [&] {
        sigset_t stopping;
        sigemptyset(&stopping);
        for (const int stoppingSignal : {SIGINT, SIGTERM, SIGHUP}) {
            ::signal(stoppingSignal, SIG_DFL);
            sigaddset(&stopping, stoppingSignal);
        }
        sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
        hold.inExecChild();
        if (inChild) {
            inChild();
        }
    });
    const bool held = hold.waitUntilHeld();
    if (held) {
        kill(child, signal);
    }
    hold.release();
    const End end = waitFor(child);
    EXPECT_TRUE(held) << "the tool did not reach the point";
    return end;
}

// The file of the run alone, as the tool writes it when nothing stops it.
std::string undisturbedFile(const std::string& job)
{
    TempDir dir;
    writeFile(dir.file("job.json"), job);
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    return readFile(dir.file("big.ptf"));
}

}  // namespace

// The signal comes while half of the text is in the temporary file.
TEST(ToolInterrupted, ASignalWhileTheFileIsWrittenLeavesTheOldFileAndNoTemporary)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        writeFile(dir.file("job.json"), smallJob);
        writeFile(dir.file("big.ptf"), "old\n");
        HoldPoint hold(HoldPoint::Point::writing, ".big.ptf.");
        const End end = runHeldAndSignalled(dir.path(), hold, signal);
        EXPECT_TRUE(end.signalled) << "exit code " << end.exitCode;
        EXPECT_EQ(end.signal, signal);
        EXPECT_EQ(readFile(dir.file("big.ptf")), "old\n");
        EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"big.ptf", "job.json"}));
    }
}

// Every instant of the write, the one between the temporary's creation and its entry in the registry
// of temporaries included, and those around its rename: the temporary never stays. Up to the rename
// the old file stays; a signal that comes while the temporary is being put in place waits until it
// is there. The large text has the tool's page-faulting thread running beside the writer, which
// must leave the signal to the writer's thread.
TEST(ToolInterrupted, NoInstantOfTheWriteLeavesATemporary)
{
    const std::string job = largeJob();
    const std::string fresh = undisturbedFile(job);
    ASSERT_GT(fresh.size(), std::size_t{5} << 20);
    struct Case {
        HoldPoint::Point point;
        bool oldStays;
    };
    const std::vector<Case> cases = {{HoldPoint::Point::made, true},
                                     {HoldPoint::Point::writing, true},
                                     {HoldPoint::Point::renaming, false},
                                     {HoldPoint::Point::renamed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(HoldPoint::nameOf(c.point));
        TempDir dir;
        writeFile(dir.file("job.json"), job);
        writeFile(dir.file("big.ptf"), "old\n");
        HoldPoint hold(c.point, ".big.ptf.");
        const End end = runHeldAndSignalled(dir.path(), hold, SIGTERM);
        EXPECT_TRUE(end.signalled) << "exit code " << end.exitCode;
        EXPECT_EQ(end.signal, SIGTERM);
        EXPECT_TRUE(readFile(dir.file("big.ptf")) == (c.oldStays ? "old\n" : fresh));
        EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"big.ptf", "job.json"}));
    }
}

// Each file of a job takes a temporary of its own, one after another: the registry makes room for
// every next one, however many came before.
TEST(ToolInterrupted, ASignalAfterManyFilesLeavesNoTemporary)
{
    constexpr int files = 70;
    std::string parts;
    std::vector<std::string> written;
    for (int i = 1; i <= files; ++i) {
        const std::string name = "f" + std::to_string(i) + ".ptf";
        parts += std::string(i > 1 ? ", " : "") + R"({"name": "P", "file": ")" + name +
                 R"(", "keyColumns": [2, 2], "table": [["", "", "K"], [], [], ["", "", "v"]]})";
        if (i < files) {
            written.push_back(name);
        }
    }
    TempDir dir;
    writeFile(dir.file("job.json"), R"({"partTable": {"overwrite": true, "logicalParts": [)" + parts + "]}}");
    HoldPoint hold(HoldPoint::Point::writing, ".f" + std::to_string(files) + ".ptf.");
    const End end = runHeldAndSignalled(dir.path(), hold, SIGTERM);
    EXPECT_TRUE(end.signalled) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, SIGTERM);
    written.push_back("job.json");
    std::sort(written.begin(), written.end());
    EXPECT_EQ(FolderContents::of(dir.path()), written);
}

// Started with SIGHUP ignored, as under nohup: the signal stays ignored, and the file is written.
TEST(ToolInterrupted, ASignalIgnoredAtTheStartStaysIgnored)
{
    TempDir dir;
    writeFile(dir.file("job.json"), smallJob);
    writeFile(dir.file("big.ptf"), "old\n");
    const std::string fresh = undisturbedFile(smallJob);
    HoldPoint hold(HoldPoint::Point::writing, ".big.ptf.");
    const End end = runHeldAndSignalled(dir.path(), hold, SIGHUP, [] { signal(SIGHUP, SIG_IGN); });
    EXPECT_FALSE(end.signalled) << strsignal(end.signal);
    EXPECT_EQ(end.exitCode, ExitCodes::kAllWritten);
    EXPECT_EQ(readFile(dir.file("big.ptf")), fresh);
    EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"big.ptf", "job.json"}));
}

// `scrivix read` of a large file stopped at each step of making its folder: by a stopping signal,
// which the tool ends by once it has removed what it made, or by SIGKILL, which nothing outlives.
// The folder is absent, or there and complete: the job of a read that nothing stopped. Only a kill
// leaves the hidden folder beside it, which holds no part of the folder's name as its own. Each
// instant and signal is a test of its own, so that they run side by side.
struct ReadStop {
    HoldPoint::Point point;
    const char* prefix;  // of the hidden folder, or of a file written in it
    bool complete;       // the folder is in its place
    int signal;
};

std::vector<ReadStop> everyReadStop()
{
    const ReadStop instants[] = {{HoldPoint::Point::made, ".out.", false, 0},
                                 {HoldPoint::Point::writing, "job.json", false, 0},
                                 {HoldPoint::Point::writing, "1-P.csv", false, 0},
                                 {HoldPoint::Point::renaming, ".out.", false, 0},
                                 {HoldPoint::Point::renamed, ".out.", true, 0}};
    std::vector<ReadStop> stops;
    for (const ReadStop& instant : instants) {
        for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
            stops.push_back(instant);
            stops.back().signal = signal;
        }
    }
    return stops;
}

std::string nameOf(const ReadStop& stop)
{
    std::string name = std::string(HoldPoint::nameOf(stop.point)) + "_" + stop.prefix + "_" +
                       (stop.signal == SIGTERM  ? "TERM"
                        : stop.signal == SIGINT ? "INT"
                                                : "KILL");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::string testNameOf(const ::testing::TestParamInfo<ReadStop>& info) { return nameOf(info.param); }

// GoogleTest shows a parameter by this rather than by its bytes, whose padding nothing sets.
void PrintTo(const ReadStop& stop, std::ostream* out) { *out << nameOf(stop); }

class AReadStopped : public ::testing::TestWithParam<ReadStop> {};

TEST_P(AReadStopped, LeavesTheFolderWholeOrAbsent)
{
    const ReadStop& c = GetParam();
    TempDir source;
    writeLargeReadJob(source);
    ASSERT_EQ(ToolRun::of({"run", "job.json"}, source.path()).exitCode, ExitCodes::kAllWritten);
    const std::string text = readFile(source.file("big.ptf"));
    ASSERT_GT(text.size(), std::size_t{4} << 20);

    TempDir dir;
    writeFile(dir.file("big.ptf"), text);
    HoldPoint hold(c.point, c.prefix);
    const End end = runHeldAndSignalled(dir.path(), hold, c.signal, nullptr, {"read", "big.ptf", "out"});
    EXPECT_TRUE(end.signalled) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, c.signal);
    std::vector<std::string> left;
    for (const std::string& path : FolderContents::of(dir.path())) {
        const bool hidden = path.rfind(".out.", 0) == 0;
        EXPECT_TRUE(!hidden || c.signal == SIGKILL) << path;
        if (!hidden && path != "big.ptf") {
            left.push_back(path);
        }
    }
    if (!c.complete) {
        EXPECT_EQ(left, std::vector<std::string>{});
        return;
    }
    ASSERT_EQ(ToolRun::of({"read", "big.ptf", "whole"}, source.path()).exitCode, ExitCodes::kExact);
    const std::vector<std::string> whole = FolderContents::of(source.file("whole"));
    ASSERT_EQ(whole, (std::vector<std::string>{"job.json", "tables", "tables/1-P.csv"}));
    ASSERT_EQ(left.size(), whole.size() + 1);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(left[i + 1], "out/" + whole[i]);
        EXPECT_EQ(readFile(dir.file(left[i + 1])), readFile(source.file("whole/" + whole[i])));
    }
}

INSTANTIATE_TEST_SUITE_P(ToolInterrupted, AReadStopped, ::testing::ValuesIn(everyReadStop()), testNameOf);

// A file that cannot grow (a full disk, or a limit of the file's size whose signal would end a
// program by default): the tool removes what it made and ends with exit code 2.
TEST(ToolInterrupted, AReadWhoseTableCannotBeWrittenLeavesNoFolder)
{
    TempDir dir;
    writeLargeReadJob(dir);
    ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    const int child = ToolRun::start({"read", "big.ptf", "out"}, dir.path(), [] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit size{std::size_t{1} << 20, std::size_t{1} << 20};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
    const End end = waitFor(child);
    EXPECT_FALSE(end.signalled) << strsignal(end.signal);
    EXPECT_EQ(end.exitCode, ExitCodes::kFault);
    EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"big.ptf", "job.json", "rows.csv"}));
}
