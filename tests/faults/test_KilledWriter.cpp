// A process killed with SIGKILL while the part-table writer writes a large file over an old one:
// afterwards the target holds either the complete old file or the complete new file, never a
// mixture or a truncation. Held by the hold library at each instant of the write and killed there,
// the writer leaves the old file until its temporary is renamed and the new one from then on.
// Killed at random moments, many times, it leaves the one or the other whole. A killed process may
// leave its temporary file beside the target; such a file never has the target's name, holds a
// beginning of the new text, and later writes go on unhindered.
//
// SCRIVIX_FAULT_KILLS sets the number of random kills (200 unless set; scripts/valgrind.sh takes
// fewer, since every child runs under valgrind as well), shared by the pieces of the test.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "HoldPoint.h"
#include "HoldShim.h"
#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Point = HoldPoint::Point;

// The random kills are made in this many pieces, each a test of its own, which can run side by side.
constexpr int pieces = 4;

int killsToMake()
{
    const char* setting = std::getenv("SCRIVIX_FAULT_KILLS");
    const int kills = setting != nullptr ? std::atoi(setting) : 200;
    return kills > 0 ? kills : 200;
}

// A folder with the target written by the writer itself, first with the new parts and then with
// the old ones, so that both complete files are known.
class Writes {
public:
    Writes() : folder(dir.file("lib")), target(folder + "/parts.ptf"), newParts(markedParts("NEW", 4, 12000))
    {
        EXPECT_EQ(writePartTable(target, true, *newParts), "");
        fresh = readFile(target);
        EXPECT_EQ(writePartTable(target, true, *markedParts("OLD", 4, 3000)), "");
        old = readFile(target);
        EXPECT_NE(fresh, old);
        EXPECT_GT(fresh.size(), 1000000u);
    }

    // The writer run of the child: the new file over the old one, held at the point of hold when
    // one is given, then exit 0 when nothing failed.
    pid_t startWriter(HoldPoint* hold)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (hold != nullptr && !scrivixHoldArm(hold->inForkedChild().c_str())) {
                ::_exit(2);
            }
            ::_exit(writePartTable(target, true, *newParts).empty() ? 0 : 1);
        }
        return child;
    }

    // Entries of the target's folder other than the target itself.
    std::vector<std::string> others() const
    {
        std::vector<std::string> found;
        for (const std::string& entry : entriesBelow(folder)) {
            if (entry != "parts.ptf") {
                found.push_back(entry);
            }
        }
        return found;
    }

    // What a killed run leaves is a temporary file beside the target, hidden and never named as it.
    // It holds a beginning of the new text, never anything of the old file.
    void expectLeftoversAreBeginningsOfTheNewFile() const
    {
        for (const std::string& leftover : others()) {
            EXPECT_EQ(leftover.rfind(".parts.ptf.", 0), 0u) << leftover;
            const std::string piece = readFile(folder + "/" + leftover);
            EXPECT_EQ(fresh.compare(0, piece.size(), piece), 0) << leftover << " is not a beginning of the new file";
        }
    }

    // A writer after all the kills writes the file whole, whatever lies beside it.
    void expectAWriterStillWritesTheFileWhole()
    {
        writeFile(target, old);
        EXPECT_EQ(writePartTable(target, true, *newParts), "");
        EXPECT_EQ(readFile(target), fresh);
    }

    TempDir dir;
    const std::string folder;
    const std::string target;
    std::unique_ptr<LBListOb> newParts;
    std::string fresh;
    std::string old;
};

int waitFor(pid_t child)
{
    int state = 0;
    EXPECT_EQ(::waitpid(child, &state, 0), child);
    return state;
}

}  // namespace

// Each instant, the kill landing exactly there: the temporary made and still empty, half of the
// first write in it, the whole text in it and flushed before the rename, the rename made.
TEST(KilledWriter, AtEachInstantTheTargetIsTheOldFileUntilTheRenameAndTheNewFileAfter)
{
    Writes writes;
    struct Case {
        Point point;
        bool oldStays;
        const char* temporaryHolds;  // "nothing", "a beginning", "everything", or nullptr for no temporary
    };
    const std::vector<Case> cases = {{Point::made, true, "nothing"},
                                     {Point::writing, true, "a beginning"},
                                     {Point::renaming, true, "everything"},
                                     {Point::renamed, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(HoldPoint::nameOf(c.point));
        writeFile(writes.target, writes.old);
        for (const std::string& leftover : writes.others()) {
            ASSERT_EQ(std::remove((writes.folder + "/" + leftover).c_str()), 0);
        }
        HoldPoint hold(c.point, ".parts.ptf.");
        const pid_t child = writes.startWriter(&hold);
        ASSERT_GT(child, 0);
        const bool held = hold.waitUntilHeld();
        if (held) {
            ::kill(child, SIGKILL);
        }
        hold.release();
        const int state = waitFor(child);
        ASSERT_TRUE(held) << "the writer did not reach the point: state " << state;
        EXPECT_TRUE(WIFSIGNALED(state) && WTERMSIG(state) == SIGKILL) << state;
        EXPECT_TRUE(readFile(writes.target) == (c.oldStays ? writes.old : writes.fresh));
        const std::vector<std::string> left = writes.others();
        if (c.temporaryHolds == nullptr) {
            EXPECT_TRUE(left.empty()) << left.front();
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        const std::string piece = readFile(writes.folder + "/" + left.front());
        const std::string holds = piece.empty() ? "nothing" : piece == writes.fresh ? "everything" : "a beginning";
        EXPECT_EQ(holds, c.temporaryHolds);
        writes.expectLeftoversAreBeginningsOfTheNewFile();
    }
    writes.expectAWriterStillWritesTheFileWhole();
}

// Kills at random moments, in pieces of the test that share the kills. A third of them at any moment
// of a run, a third within the window after the temporary file appears (while the text goes to
// disk), a third after the rename. The moments vary where a kill lands, never what may be found.
class RandomKills : public ::testing::TestWithParam<int> {};

TEST_P(RandomKills, TargetIsAlwaysTheWholeOldOrTheWholeNewFile)
{
    const int piece = GetParam();
    const int kills = killsToMake() * (piece + 1) / pieces - killsToMake() * piece / pieces;
    Writes writes;

    // One undisturbed run gives the run's length and the window from the temporary's creation to
    // the end of the run, which scale the random delays.
    const auto started = Clock::now();
    auto temporaryMade = started;
    {
        HoldPoint hold(Point::made, ".parts.ptf.");
        const pid_t first = writes.startWriter(&hold);
        ASSERT_GT(first, 0);
        const bool held = hold.waitUntilHeld();
        temporaryMade = Clock::now();
        hold.release();
        const int state = waitFor(first);
        ASSERT_TRUE(held);
        ASSERT_TRUE(WIFEXITED(state) && WEXITSTATUS(state) == 0);
    }
    const auto ended = Clock::now();
    ASSERT_EQ(readFile(writes.target), writes.fresh);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(ended - started).count();
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(ended - temporaryMade).count();

    std::mt19937 random(20261222 + static_cast<unsigned>(piece));
    const long long span = runTime > 1000 ? runTime : 1000;
    std::uniform_int_distribution<long long> anyMoment(0, span);
    std::uniform_int_distribution<long long> soonAfter(0, window > 100 ? window : 100);

    int oldSeen = 0;
    int newSeen = 0;
    int killedRunning = 0;
    for (int round = 0; round < kills; ++round) {
        if (readFile(writes.target) != writes.old) {
            writeFile(writes.target, writes.old);
        }
        const int kind = round % 3;
        std::unique_ptr<HoldPoint> hold;
        if (kind == 1) {
            hold = std::make_unique<HoldPoint>(Point::made, ".parts.ptf.");
        } else if (kind == 2) {
            hold = std::make_unique<HoldPoint>(Point::renamed, ".parts.ptf.");
        }
        const pid_t child = writes.startWriter(hold.get());
        ASSERT_GT(child, 0);
        const bool held = hold == nullptr || hold->waitUntilHeld();
        if (hold != nullptr) {
            hold->release();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(kind == 0 ? anyMoment(random) : soonAfter(random)));
        ::kill(child, SIGKILL);
        const int state = waitFor(child);
        ASSERT_TRUE(held) << "round " << round << ": the writer did not reach the point";
        if (WIFSIGNALED(state)) {
            ++killedRunning;
        } else {
            ASSERT_TRUE(WIFEXITED(state) && WEXITSTATUS(state) == 0) << "round " << round;
        }

        const std::string now = readFile(writes.target);
        if (now == writes.old) {
            ++oldSeen;
            EXPECT_NE(kind, 2) << "round " << round << ": the old file after the rename";
        } else if (now == writes.fresh) {
            ++newSeen;
        } else {
            FAIL() << "round " << round << ": the target holds " << now.size() << " bytes, neither the old ("
                   << writes.old.size() << ") nor the new file (" << writes.fresh.size() << ")";
        }
    }
    const std::size_t leftovers = writes.others().size();
    writes.expectLeftoversAreBeginningsOfTheNewFile();
    writes.expectAWriterStillWritesTheFileWhole();

    EXPECT_EQ(oldSeen + newSeen, kills);
    std::cout << "[ figures  ] kills " << kills << " (run " << runTime / 1000 << " ms, of it writing " << window / 1000
              << " ms, file " << writes.fresh.size() / 1024 << " KiB): killed while running " << killedRunning
              << "; target old " << oldSeen << ", new " << newSeen << ", mixed or truncated 0; temporary files left "
              << leftovers << std::endl;
    RecordProperty("kills", kills);
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    RecordProperty("temporariesLeft", static_cast<int>(leftovers));
}

INSTANTIATE_TEST_SUITE_P(KilledWriter, RandomKills, ::testing::Range(0, pieces));
