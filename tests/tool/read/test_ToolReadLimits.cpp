// `scrivix read` at the limits that the job loader sets and with names that the job folder must
// keep: what it reads `scrivix run` takes, and nothing that the file holds is lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace fs = std::filesystem;

namespace {

// A job of one part whose key or injected range holds columns columns, beside one key column
// where the range is the injected one.
std::string jobOfColumns(bool injected, int columns)
{
    std::string names;
    std::string values;
    for (int c = 0; c < columns; ++c) {
        names += ", \"C" + std::to_string(c) + "\"";
        values += ", \"v\"";
    }
    const std::string first = injected ? "\"\", \"\", \"K\"" : "\"\", \"\"";
    const std::string firstValues = injected ? "\"\", \"\", \"k\"" : "\"\", \"\"";
    const int start = injected ? 3 : 2;
    const std::string range = "[" + std::to_string(start) + ", " + std::to_string(start + columns - 1) + "]";
    return R"({"partTable": {"file": "f.ptf", "overwrite": true, "logicalParts": [{"name": "P", )" +
           std::string(injected ? R"("keyColumns": [2, 2], "injectedColumns": )" : R"("keyColumns": )") + range +
           R"(, "table": [[)" + first + names + "], [], [], [" + firstValues + values + "]]}]}}";
}

}  // namespace

// A header of as many entries as a job's range holds reads back exactly; one more entry, which no
// job can hold, is refused at the header line, and no folder is made.
TEST(ToolReadLimits, TheEntriesOfAHeaderAreThoseThatAJobHolds)
{
    for (const bool injected : {false, true}) {
        SCOPED_TRACE(injected ? "injected entries" : "key entries");
        TempDir dir;
        writeFile(dir.file("job.json"), jobOfColumns(injected, 1024));
        ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
        const std::string text = readFile(dir.file("f.ptf"));
        const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
        EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("out/f.ptf")), text);

        // One entry more, in the header and in the part row.
        std::string more = text;
        const std::string entry = injected ? "= 'C0'" : ":'C0'";
        const std::string value = injected ? "= 'v'" : "\n 'v'";
        more.replace(more.find(entry), entry.size(), entry.substr(0, 2) + "'X'  |'C0'");
        more.replace(more.find(value), value.size(), value.substr(0, 2) + "'v'  |'v'");
        writeFile(dir.file("more.ptf"), more);
        const ToolRun refused = ToolRun::of({"read", "more.ptf", "more"}, dir.path());
        EXPECT_EQ(refused.exitCode, ExitCodes::kFault);
        EXPECT_EQ(refused.err, std::string("scrivix: more.ptf:6:1: the header line holds 1025 ") +
                                   (injected ? "injected" : "key") +
                                   " entries, and a job's column range holds at most 1024 columns\n");
        EXPECT_FALSE(fs::exists(dir.file("more")));
        // The job loader says the same of such a job.
        writeFile(dir.file("job.json"), jobOfColumns(injected, 1025));
        const ToolRun loaded = ToolRun::of({"run", "job.json"}, dir.path());
        EXPECT_EQ(loaded.exitCode, ExitCodes::kFault);
        EXPECT_NE(loaded.err.find("a column range covers at most 1024 columns"), std::string::npos) << loaded.err;
    }
}

// A job's paths take "\" for "/": a file whose name holds one cannot be kept under that name, and is
// refused in one line before anything is made.
TEST(ToolReadLimits, ANameThatHoldsABackslashIsRefused)
{
    TempDir dir;
    writeFile(dir.file("a\\b.ptf"), "FILE_TYPE = MULTI_PHYS_TABLE;\n\nEND.\n\n");
    const ToolRun read = ToolRun::of({"read", "a\\b.ptf", "out"}, dir.path());
    EXPECT_EQ(read.exitCode, ExitCodes::kFault);
    EXPECT_EQ(read.err, "scrivix: a\\b.ptf: its name holds \"\\\", which a job's paths take for \"/\"; rename the file "
                        "first\n");
    EXPECT_EQ(FolderContents::of(dir.path()), std::vector<std::string>{"a\\b.ptf"});
}

// A table's file name keeps the letters and digits of any script, one "_" for each other character.
TEST(ToolReadLimits, TableNamesKeepTheLettersOfAnyScript)
{
    TempDir dir;
    writeFile(
        dir.file("job.json"),
        R"({"partTable": {"file": "f.ptf", "overwrite": true, "logicalParts": [)"
        R"({"name": "\u00dcn\u00efcode \u03a9", "keyColumns": [2, 2], "table": [["", "", "K"], [], [], ["", "", "v"]]},)"
        R"({"name": "\u65e5\u672c/\u0905\u0915 #1", "keyColumns": [2, 2], "table": [["", "", "K"], [], [], ["", "", "w"]]}]}})");
    ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
    EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
    EXPECT_EQ(FolderContents::of(dir.file("out")),
              (std::vector<std::string>{"job.json", "tables",
                                        "tables/1-\xC3\x9Cn\xC3\xAF"
                                        "code_\xCE\xA9.csv",
                                        "tables/2-\xE6\x97\xA5\xE6\x9C\xAC_\xE0\xA4\x85\xE0\xA4\x95__1.csv"}));
}

// Default part blocks whose properties differ from the first are written by no property template:
// the job writes them as the first, and each such block is kept in the folder as the file holds it.
TEST(ToolReadLimits, DefaultBlocksThatDifferFromTheFirstAreKeptInTheFolder)
{
    const std::string rule = "{" + std::string(88, '=') + "}";
    const auto block = [&rule](const std::string& name, const std::string& kind) {
        return "PART '" + name + "'\nKIND=" + kind + "\n" + rule + "\n: = CODE ;\n" + rule + "\n\nEND_PART\n";
    };
    const std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n" + block("ABC", "IC") + block("DEF", "IC") +
                             block("\xC3\x9Cn \xCE\xA9", "OPAMP") + block("GHI", "IC") + block("JKL", "DIODE") +
                             "END.\n\n";
    TempDir dir;
    writeFile(dir.file("d.ptf"), text);
    const ToolRun read = ToolRun::of({"read", "d.ptf", "out"}, dir.path());
    EXPECT_EQ(read.exitCode, ExitCodes::kNotExact);
    const std::string differ = ": not written again exactly: the block's properties differ from the first default "
                               "part block's: one property template writes every default part block of a file, and "
                               "this block is kept as the file holds it under blocks/ in the job's folder\n";
    EXPECT_EQ(read.err, "scrivix: d.ptf: read with the separation character \"'\" and the delimiter \"|\", which "
                        "--separation and --delimiter set\n"
                        "scrivix: d.ptf:18:1" +
                            differ + "scrivix: d.ptf:32:1" + differ);
    EXPECT_EQ(FolderContents::of(dir.file("out")),
              (std::vector<std::string>{"blocks", "blocks/3-\xC3\x9Cn_\xCE\xA9.ptf", "blocks/5-JKL.ptf", "job.json",
                                        "tables"}));
    EXPECT_EQ(readFile(dir.file("out/blocks/3-\xC3\x9Cn_\xCE\xA9.ptf")), block("\xC3\x9Cn \xCE\xA9", "OPAMP"));
    EXPECT_EQ(readFile(dir.file("out/blocks/5-JKL.ptf")), block("JKL", "DIODE"));
    // Each block that differs, put back in its place, gives the file again.
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
    ASSERT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    std::string again = readFile(dir.file("out/d.ptf"));
    for (const auto& [written, kept] :
         {std::pair<std::string, std::string>{block("\xC3\x9Cn \xCE\xA9", "IC"), "out/blocks/3-\xC3\x9Cn_\xCE\xA9.ptf"},
          std::pair<std::string, std::string>{block("JKL", "IC"), "out/blocks/5-JKL.ptf"}}) {
        ASSERT_NE(again.find(written), std::string::npos) << again;
        again.replace(again.find(written), written.size(), readFile(dir.file(kept)));
    }
    EXPECT_EQ(again, text);
}
