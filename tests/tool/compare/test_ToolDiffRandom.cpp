/*
 * Tries the diff on random part tables with random changes whose lines are known beforehand. A
 * seed gives both the job and its changes, so any failure can be repeated from the seed in its
 * message. The first test writes no files: it counts over all seeds what was changed, to show that
 * the second has enough to try. The second test, split into pieces by seed range, writes each job
 * before and after its changes and compares every file pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DiffRuns.h"
#include "ExitCodes.h"
#include "PartTableFiles.h"
#include "RandomPtfChanges.h"
#include "RandomPtfJob.h"
#include "TempDir.h"

using scrivix::cli::ExitCodes;

namespace {

// Expected lines come sorted, so the output is brought into the same order; the order of the diff
// itself is not checked here. Repeated lines are kept, so one printed twice still fails. Empty
// output gives an empty list.
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// The random jobs and changes of the test below, in pieces that run side by side.
constexpr std::uint64_t kRandomJobs = 1000;
// 1000 jobs in 8 pieces make 125 seeds each.
constexpr int kRandomPieces = 8;

// Over all the random jobs, every kind of change is made often enough to be tried, and some files
// hold the same after the changes.
TEST(ToolDiff, RandomChangesMakeEveryKindOfChange)
{
    // Indexed by the value of Kind, so kKinds has to grow with the enumeration.
    std::array<std::size_t, RandomPtfChanges::kKinds> made{};
    std::size_t files = 0;
    std::size_t lines = 0;
    std::size_t unchanged = 0;
    for (std::uint64_t seed = 1; seed <= kRandomJobs; ++seed) {
        const RandomPtfJob generated(seed);
        const RandomPtfChanges changes(generated.job(), seed);
        for (const RandomPtfChanges::Kind kind : changes.kinds()) {
            ++made[static_cast<std::size_t>(kind)];
        }
        // A copy that is not const, because operator[] below adds an empty list for a file without
        // expected lines, which then counts as unchanged.
        std::map<std::string, std::vector<std::string>> expected = changes.expectedLines();
        for (const std::string& name : generated.files()) {
            ++files;
            lines += expected[name].size();
            unchanged += expected[name].empty() ? 1 : 0;
        }
    }
    std::string counts;
    for (std::size_t k = 0; k < made.size(); ++k) {
        counts += std::string(k == 0 ? "" : ", ") + RandomPtfChanges::nameOf(static_cast<RandomPtfChanges::Kind>(k)) +
                  " " + std::to_string(made[k]);
        EXPECT_GT(made[k], 10U) << RandomPtfChanges::nameOf(static_cast<RandomPtfChanges::Kind>(k));
    }
    std::cout << "random changes: " << kRandomJobs << " jobs, " << files << " files to compare (" << unchanged
              << " holding the same), " << lines << " lines expected; changes made: " << counts << "\n";
    EXPECT_GT(unchanged, 50U);
}

// Random jobs, random changes made to their tables, and the diff of the files written before and
// after: exactly the lines of those changes, no more. Each piece takes its share of the seeds.
class RandomChangesToRandomJobs : public ::testing::TestWithParam<int> {};

TEST_P(RandomChangesToRandomJobs, GiveExactlyTheirLines)
{
    TempDir dir;
    // Seeds start at 1: piece 0 takes 1 to 125, piece 1 takes 126 to 250. The last piece ends at
    // kRandomJobs itself, so a remainder of the division would not be lost.
    const std::uint64_t first = kRandomJobs / kRandomPieces * static_cast<std::uint64_t>(GetParam()) + 1;
    const std::uint64_t last = GetParam() + 1 == kRandomPieces ? kRandomJobs : first + kRandomJobs / kRandomPieces - 1;
    std::size_t files = 0;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        const RandomPtfJob generated(seed);
        const RandomPtfChanges changes(generated.job(), seed);
        // All seeds of a piece share one temporary directory, so the seed in the name keeps their
        // files apart.
        const std::string older = "old-" + std::to_string(seed);
        const std::string newer = "new-" + std::to_string(seed);
        std::filesystem::create_directories(dir.file(older));
        std::filesystem::create_directories(dir.file(newer));
        writePartTableFiles(generated.job(), dir.file(older));
        writePartTableFiles(changes.job(), dir.file(newer));
        std::map<std::string, std::vector<std::string>> expected = changes.expectedLines();
        std::string kinds;
        for (const RandomPtfChanges::Kind kind : changes.kinds()) {
            kinds += std::string(kinds.empty() ? "" : ", ") + RandomPtfChanges::nameOf(kind);
        }
        for (const std::string& name : generated.files()) {
            const std::string before = dir.file(older + "/" + name);
            const std::string after = dir.file(newer + "/" + name);
            const ToolRun diff = diffInProcess(before, after);
            const std::vector<std::string>& wanted = expected[name];
            // A mismatch prints both files whole, since the temporary directory is no place to
            // look for them later.
            EXPECT_EQ(sortedLines(diff.out), wanted)
                << "seed " << seed << " (" << generated.summary() << "), " << name << ", changes: " << kinds << "\n"
                << readFile(before) << "\n--- after:\n"
                << readFile(after) << "\n"
                << diff.err;
            EXPECT_EQ(diff.exitCode, wanted.empty() ? ExitCodes::kSame : ExitCodes::kDiffer) << "seed " << seed;
            ++files;
        }
    }
    std::cout << "random changes: seeds " << first << " to " << last << ", " << files << " files compared\n";
}

// The end of Range is not included: the parameters are 0 to 7, as the seed arithmetic expects.
INSTANTIATE_TEST_SUITE_P(ToolDiff, RandomChangesToRandomJobs, ::testing::Range(0, kRandomPieces));
