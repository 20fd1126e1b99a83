#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FolderContents.h"
#include "StoppingSignals.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "Unprivileged.h"

namespace {

// What the tool's helpers do in this process: whether a thread starts, where the work of
// asyncWithoutStoppingSignals runs (and, where no thread starts, whether its future is ready when it
// returns; that of a thread may not be yet), the work's exception through the future, and whether
// detachWithoutStoppingSignals starts its work.
std::string whatTheHelpersDo(bool threadsForbidden)
{
    std::string lines;
    try {
        std::thread([] {}).join();
        lines += "a thread starts\n";
    } catch (const std::system_error&) {
        lines += "no thread starts\n";
    }
    const std::thread::id caller = std::this_thread::get_id();
    std::future<bool> onCaller =
        scrivix::base::asyncWithoutStoppingSignals([caller] { return std::this_thread::get_id() == caller; });
    if (threadsForbidden) {
        const bool ready = onCaller.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        lines += ready ? "ready\n" : "not ready\n";
    }
    lines += onCaller.get() ? "on the calling thread\n" : "on a thread of its own\n";
    std::future<int> failing =
        scrivix::base::asyncWithoutStoppingSignals([]() -> int { throw std::runtime_error("the work's fault"); });
    try {
        failing.get();
        lines += "no fault\n";
    } catch (const std::runtime_error& fault) {
        lines += std::string(fault.what()) + "\n";
    }
    lines += scrivix::base::detachWithoutStoppingSignals([] {}) ? "detached\n" : "not started\n";
    return lines;
}

// The same in a child of a user without special rights, which may start no thread.
std::string whatTheHelpersDoInAChild(bool threadsForbidden)
{
    return runUnprivileged([threadsForbidden] {
        return runInChild([threadsForbidden] { return !threadsForbidden || forbidNewThreads(); },
                          [threadsForbidden] { return whatTheHelpersDo(threadsForbidden); });
    });
}

// 100,000 part rows of a key and a value: more than one piece of the part table reader's and a
// part table file of more than 4 MiB, the size from which the tool's allocation functions give a
// block to their helper thread.
std::string largeTable()
{
    std::string csv = ",,KEY,VALUE\n\n\n";
    for (int row = 0; row < 100000; ++row) {
        csv += ",,P-" + std::to_string(row) + ",value of the part row " + std::to_string(row % 977) + "\n";
    }
    return csv;
}

// folder made with a job of the table ../table.csv, then the commands run in it, one after the
// other; gives each command's exit code and what it printed on standard error.
std::string runInFolder(const std::string& folder, const std::vector<std::vector<std::string>>& commands,
                        bool threadsForbidden)
{
    std::filesystem::create_directories(folder);
    writeFile(folder + "/job.json", R"({"partTable": {"file": "t.ptf", "logicalParts": [)"
                                    R"({"name": "BIG", "keyColumns": [2, 3], "table": "../table.csv"}]}})");
    const auto forbid = [] {
        if (!forbidNewThreads()) {
            ::_exit(125);
        }
    };
    // The leak check of a sanitized build needs a thread of its own at exit, which such a child
    // cannot start; in another build the setting means nothing.
    const char* const sanitizer = std::getenv("ASAN_OPTIONS");
    const std::vector<std::string> environment = {std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                                                  ":detect_leaks=0"};
    std::string log;
    for (const std::vector<std::string>& args : commands) {
        const ToolRun run = ToolRun::ofProgram(SCRIVIX_TOOL_PATH, args, folder,
                                               threadsForbidden ? environment : std::vector<std::string>{},
                                               threadsForbidden ? std::function<void()>(forbid) : nullptr);
        log += args[0] + ": " + std::to_string(run.exitCode) + " " + run.err + "\n";
    }
    return log;
}

}  // namespace

// Where no thread can be started, the work meant for one is done on the calling thread, with the
// same result and the same fault, and the work of a detached helper is not started; the helpers
// use threads where they can.
TEST(ToolWithoutThreads, WorkMeantForAThreadIsDoneOnTheCallingThread)
{
    EXPECT_EQ(whatTheHelpersDoInAChild(true), "no thread starts\n"
                                              "ready\n"
                                              "on the calling thread\n"
                                              "the work's fault\n"
                                              "not started\n");
    EXPECT_EQ(whatTheHelpersDoInAChild(false), "a thread starts\n"
                                               "on a thread of its own\n"
                                               "the work's fault\n"
                                               "detached\n");
}

// The tool started where no thread can be started writes a file that needs large blocks as it does
// with threads, and reads it back: exit 0 and nothing on standard error (a read exits with 0 only
// when its job writes the file again byte for byte).
TEST(ToolWithoutThreads, RunAndReadOfALargeFileGoOnWithoutThreads)
{
    TempDir dir;
    writeFile(dir.file("table.csv"), largeTable());
    ASSERT_EQ(runInFolder(dir.file("threads"), {{"run", "job.json"}}, false), "run: 0 \n");
    const std::string file = readFile(dir.file("threads/t.ptf"));
    ASSERT_GT(file.size(), std::size_t{4} << 20);
    const std::string log = runUnprivileged([&dir] {
        return runInFolder(dir.file("none"), {{"run", "job.json"}, {"read", "t.ptf", "back"}}, true);
    });
    EXPECT_EQ(log, "run: 0 \nread: 0 \n");
    EXPECT_TRUE(readFile(dir.file("none/t.ptf")) == file) << "the part table files differ";
    EXPECT_EQ(FolderContents::of(dir.file("none/back")),
              (std::vector<std::string>{"job.json", "tables", "tables/1-BIG.csv"}));
}
