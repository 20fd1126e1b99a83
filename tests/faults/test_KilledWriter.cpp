// A process killed with SIGKILL while the part-table writer writes a large file over an old one, at
// random moments, many times: afterwards the target holds either the complete old file or the
// complete new file, never a mixture or a truncation. A killed process may leave its temporary file
// beside the target; such a file never has the target's name, and later writes go on unhindered.
//
// SCRIVIX_FAULT_KILLS sets the number of kills (200 unless set; scripts/valgrind.sh takes fewer,
// since every child runs under valgrind as well).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

int killsToMake()
{
    const char* setting = std::getenv("SCRIVIX_FAULT_KILLS");
    const int kills = setting != nullptr ? std::atoi(setting) : 200;
    return kills > 0 ? kills : 200;
}

// The writer run of the child: the new file over the old one, then exit 0 when nothing failed.
pid_t startWriter(const std::string& target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string summary = writePartTable(target, true, *markedParts("NEW", 4, 12000));
        ::_exit(summary.empty() ? 0 : 1);
    }
    return child;
}

// Entries of the target's folder other than the target itself.
std::vector<std::string> othersBeside(const std::string& folder, const std::string& name)
{
    std::vector<std::string> others;
    for (const std::string& entry : entriesBelow(folder)) {
        if (entry != name) {
            others.push_back(entry);
        }
    }
    return others;
}

}  // namespace

TEST(KilledWriter, TargetIsAlwaysTheWholeOldOrTheWholeNewFile)
{
    TempDir dir;
    const std::string folder = dir.file("lib");
    const std::string target = folder + "/parts.ptf";

    // The two complete files: the old one written by the writer itself, the new one as a finished
    // child writes it.
    ASSERT_EQ(writePartTable(target, true, *markedParts("OLD", 4, 3000)), "");
    const std::string old = readFile(target);
    // One undisturbed run gives the new file, the run's length and the window from the moment the
    // temporary file appears to the end of the run, in which the text goes to disk.
    const auto started = Clock::now();
    const pid_t first = startWriter(target);
    ASSERT_GT(first, 0);
    int state = 0;
    auto temporarySeen = Clock::time_point();
    while (::waitpid(first, &state, WNOHANG) != first) {
        if (temporarySeen == Clock::time_point() && !othersBeside(folder, "parts.ptf").empty()) {
            temporarySeen = Clock::now();
        }
    }
    const auto ended = Clock::now();
    ASSERT_TRUE(WIFEXITED(state) && WEXITSTATUS(state) == 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(ended - started);
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(
        ended - (temporarySeen == Clock::time_point() ? started : temporarySeen));
    const std::string fresh = readFile(target);
    ASSERT_NE(fresh, old);
    ASSERT_GT(fresh.size(), 1000000u);

    // A third of the kills at any moment of a run, a third within the window after the temporary
    // file appears (while the text goes to disk), a third late (mostly after the run).
    std::mt19937 random(20261222);
    const long long span = runTime.count() > 1000 ? runTime.count() : 1000;
    std::uniform_int_distribution<long long> anyMoment(0, span);
    std::uniform_int_distribution<long long> soonAfter(0, window.count() > 100 ? window.count() : 100);
    std::uniform_int_distribution<long long> late(span, 2 * span);

    const int kills = killsToMake();
    int oldSeen = 0;
    int newSeen = 0;
    int killedRunning = 0;
    int killedWithTemporary = 0;
    std::vector<std::string> leftovers;
    for (int round = 0; round < kills; ++round) {
        if (readFile(target) != old) {
            writeFile(target, old);
        }
        const auto before = othersBeside(folder, "parts.ptf");
        const pid_t child = startWriter(target);
        ASSERT_GT(child, 0);
        bool reaped = false;
        long long delay = 0;
        if (round % 3 == 0) {
            delay = anyMoment(random);
        } else if (round % 3 == 1) {
            const auto deadline = Clock::now() + 2 * runTime + std::chrono::seconds(1);
            while (!reaped && othersBeside(folder, "parts.ptf").size() == before.size() && Clock::now() < deadline) {
                reaped = ::waitpid(child, &state, WNOHANG) == child;
            }
            delay = soonAfter(random);
        } else {
            delay = late(random);
        }
        if (!reaped) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        const bool temporaryPresent = othersBeside(folder, "parts.ptf").size() > before.size();
        if (!reaped) {
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &state, 0), child);
        }
        if (WIFSIGNALED(state)) {
            ++killedRunning;
            killedWithTemporary += temporaryPresent ? 1 : 0;
        } else {
            ASSERT_TRUE(WIFEXITED(state) && WEXITSTATUS(state) == 0) << "round " << round;
        }

        const std::string now = readFile(target);
        if (now == old) {
            ++oldSeen;
        } else if (now == fresh) {
            ++newSeen;
        } else {
            FAIL() << "round " << round << ": the target holds " << now.size() << " bytes, neither the old ("
                   << old.size() << ") nor the new file (" << fresh.size() << ")";
        }
        leftovers = othersBeside(folder, "parts.ptf");
    }

    // What a killed run leaves is a temporary file beside the target, hidden and never named as it.
    // It holds a beginning of the new text, never anything of the old file.
    for (const std::string& leftover : leftovers) {
        EXPECT_EQ(leftover.rfind(".parts.ptf.", 0), 0u) << leftover;
        const std::string piece = readFile(folder + "/" + leftover);
        EXPECT_EQ(fresh.compare(0, piece.size(), piece), 0) << leftover << " is not a beginning of the new file";
    }
    // A writer after all the kills writes the file whole, whatever lies beside it.
    writeFile(target, old);
    EXPECT_EQ(writePartTable(target, true, *markedParts("NEW", 4, 12000)), "");
    EXPECT_EQ(readFile(target), fresh);

    EXPECT_EQ(oldSeen + newSeen, kills);
    EXPECT_GT(oldSeen, 0) << "no kill landed before the new file was in place";
    EXPECT_GT(newSeen, 0) << "no run finished";
    std::cout << "[ figures  ] kills " << kills << " (run " << runTime.count() / 1000 << " ms, of it writing "
              << window.count() / 1000 << " ms, file " << fresh.size() / 1024 << " KiB): killed while running "
              << killedRunning << ", of them with the "
              << "temporary file present " << killedWithTemporary << "; target old " << oldSeen << ", new " << newSeen
              << ", mixed or truncated 0; temporary files left " << leftovers.size() << std::endl;
    RecordProperty("kills", kills);
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    RecordProperty("temporariesLeft", static_cast<int>(leftovers.size()));
}
