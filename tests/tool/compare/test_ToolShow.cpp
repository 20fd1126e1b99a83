/*
 * Checks that the tool's show command prints a part table file by content alone, so files that
 * differ only in column width give equal text. The expected text is first spelled out for two
 * jobs, then show and diff are run on narrow and widened files from 200 seeded jobs. The last test
 * registers show as git's text conversion in a temporary repository and compares the raw diff with
 * the converted one. There the order matters: configuration, attributes and a first commit come
 * before the changed table is written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DiffRuns.h"
#include "ExitCodes.h"
#include "PartTableFiles.h"
#include "RandomPtfChanges.h"
#include "RandomPtfJob.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

// The content without its alignment: each line of content once, the marks of the file, no padding.
TEST(ToolShow, ShowsEachLineOfContentWithoutPadding)
{
    TempDir dir;
    Json job = baseJob();
    // The blanks of this delimiter count as padding: cells come out as '10K'; '1%' with none
    // before the semicolon.
    job["globalData"] = {{"ZNT/Import/Csv/PtfDelimiterChar", " ; "}};
    const ToolRun show = ToolRun::of({"show", written(dir, "logical", job)}, dir.path());
    EXPECT_EQ(show.exitCode, ExitCodes::kShown) << show.err;
    EXPECT_EQ(show.out, "PART 'RES_0402'\n"
                        "CLASS = DISCRETE\n"
                        "PINCOUNT = 2\n"
                        ":'VALUE'; 'TOL'(OPT='5%') = 'PART_NUMBER'; 'JEDEC_TYPE';\n"
                        " '10K'; '1%' = 'R-0001'; 'R0402': DESCR = 'THIN FILM'\n"
                        " '22K'; '5%' = 'R-0002'; 'R0402': SUPPLIER = 'S1'\n"
                        " '4.7K'; '5%' (~pull-up) = 'R-0003'; 'R0402'\n"
                        "END_PART\n"
                        "PART 'DRV'\n"
                        ":'PACK'; 'SPEED'(OPT) = 'PN';\n"
                        " 'SOIC'; 'FAST' = 'X-11'\n"
                        " 'QFN'; 'SLOW' = 'X-12'\n"
                        "END_PART\n");
    EXPECT_EQ(show.err, "");
    // A second layout keeps its own marks: names without quotes, bars between columns, and parts
    // that have no rows at all.
    EXPECT_EQ(showInProcess(written(dir, "default", defaultJob())), "PART 'ABC'\n"
                                                                    "KIND=IC\n"
                                                                    ":CODE | BODY(OPT='DIP') = BODY | RATING ;\n"
                                                                    "END_PART\n"
                                                                    "PART 'DEF'\n"
                                                                    "KIND=IC\n"
                                                                    ":CODE | BODY(OPT='DIP') = BODY | RATING ;\n"
                                                                    "END_PART\n");
}

// Every file of random jobs, shown and compared with the file that the same job with wider columns
// writes: the same content, the same text.
TEST(ToolShow, RandomJobsShowTheSameWithWiderColumns)
{
    TempDir dir;
    std::size_t compared = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const RandomPtfJob generated(seed);
        const std::string older = "narrow-" + std::to_string(seed);
        const std::string newer = "wide-" + std::to_string(seed);
        std::filesystem::create_directories(dir.file(older));
        std::filesystem::create_directories(dir.file(newer));
        writePartTableFiles(generated.job(), dir.file(older));
        writePartTableFiles(RandomPtfChanges::widened(generated.job()), dir.file(newer));
        // One list of names serves both folders, so widening a job must leave its file names
        // unchanged.
        for (const std::string& name : generated.files()) {
            const std::string narrow = dir.file(older + "/" + name);
            const std::string wide = dir.file(newer + "/" + name);
            const std::string context = "seed " + std::to_string(seed) + " (" + generated.summary() + "), " + name;
            EXPECT_EQ(showInProcess(narrow), showInProcess(wide)) << context;
            const ToolRun diff = diffInProcess(narrow, wide);
            EXPECT_EQ(diff.exitCode, ExitCodes::kSame) << context << "\n" << diff.out << diff.err;
            // Counts the pairs whose bytes really differ. Without it, a widening that changed
            // nothing would pass both checks above; the test wants more than 150 such pairs.
            compared += readFile(narrow) != readFile(wide) ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 150U);
}

namespace {

// git in a repository of the test's own: no configuration of the user's or the system's.
class GitRepository {
public:
    explicit GitRepository(const TempDir& dir)
        : folder(dir.file("repo")), environment({"HOME=" + dir.path(), "GIT_CONFIG_NOSYSTEM=1",
                                                 "GIT_CONFIG_GLOBAL=" + dir.file("gitconfig"), "LC_ALL=C"})
    {
        std::filesystem::create_directories(folder);
        // Commits need a name and an email, and the environment above hides any the user has set.
        // The file is written here, before the first git call can read it.
        writeFile(dir.file("gitconfig"), "[user]\n\tname = Scrivix Test\n\temail = test@example.com\n");
    }

    const std::string& path() const { return folder; }

    std::string git(const std::vector<std::string>& args) const
    {
        const ToolRun run = ToolRun::ofProgram(SCRIVIX_GIT, args, folder, environment);
        // A failed command is reported but does not stop the test, since a fatal assertion cannot
        // be used in a function that returns a value. Plain git diff exits with 0 even when it
        // finds changes.
        EXPECT_EQ(run.exitCode, 0) << "git " << args.front() << ": " << run.err;
        return run.out;
    }

private:
    std::string folder;
    std::vector<std::string> environment;
};

// The lines of a diff that a change adds or removes, without the file names.
std::vector<std::string> changedLines(const std::string& diff)
{
    std::vector<std::string> lines;
    std::istringstream in(diff);
    for (std::string line; std::getline(in, line);) {
        // An empty line is harmless here, because index 0 of an empty string reads as a null
        // character.
        if ((line[0] == '+' || line[0] == '-') && line.rfind("+++", 0) != 0 && line.rfind("---", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

// One value made longer than its column widens it, so that every line of its block changes; with
// the attributes set, git shows the one row whose value changed.
TEST(ToolShow, GitShowsOnlyTheChangedRowThroughTheTextConversion)
{
    ASSERT_STRNE(SCRIVIX_GIT, "") << "git is needed: apt-get install git";
    TempDir dir;
    const GitRepository repository(dir);
    repository.git({"init", "-q"});
    // Git appends the path of the file to this command, and the attribute below ties the ptf
    // driver to files ending in .ptf.
    repository.git({"config", "diff.ptf.textconv", std::string(SCRIVIX_TOOL_PATH) + " show"});
    writeFile(repository.path() + "/.gitattributes", "*.ptf diff=ptf\n");
    writePartTableFiles(baseJob(), repository.path());
    repository.git({"add", "."});
    repository.git({"commit", "-q", "-m", "parts"});
    Json changed = baseJob();
    // The number grows from 6 to 27 characters, enough to widen its column.
    table(changed, 0)[4][4] = "R-0002-WITH-A-LONGER-NUMBER";
    changed["partTable"]["overwrite"] = true;
    writePartTableFiles(changed, repository.path());

    const std::vector<std::string> plain = changedLines(repository.git({"diff", "--no-textconv"}));
    // Eight is four lines removed and four added, which fits the column line and the three rows of
    // the first part.
    EXPECT_EQ(plain.size(), 8U) << joined(plain);
    EXPECT_EQ(changedLines(repository.git({"diff"})),
              (std::vector<std::string>{"- '22K'|'5%' = 'R-0002'|'R0402': SUPPLIER = 'S1'",
                                        "+ '22K'|'5%' = 'R-0002-WITH-A-LONGER-NUMBER'|'R0402': SUPPLIER = 'S1'"}));
    repository.git({"commit", "-q", "-a", "-m", "a longer part number"});
    const std::string log = repository.git({"log", "-p", "-1"});
    // The search skips the commit header that log prints before the diff. Two lines are the old
    // and the new row, so the conversion also applies to log.
    EXPECT_EQ(changedLines(log.substr(log.find("diff --git"))).size(), 2U) << log;
}
