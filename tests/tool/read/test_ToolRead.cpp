#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CsvTableReader.h"
#include "CsvTableWriter.h"
#include "ExitCodes.h"
#include "FolderContents.h"
#include "JobFolderWriter.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "RandomPtfJob.h"
#include "ReadingChoice.h"
#include "TempDir.h"
#include "ToolError.h"
#include "ToolRun.h"
#include "Unprivileged.h"

using scrivix::base::ToolError;
using scrivix::csv::CsvTableReader;
using scrivix::csv::CsvTableWriter;
using scrivix::ptf::PtfFileReader;
using scrivix::ptf::PtfModel;

using scrivix::cli::ExitCodes;

namespace fs = std::filesystem;

namespace {

// The current folder changed for the object's life, as `scrivix run` inside a folder has it.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : before(fs::current_path()) { fs::current_path(folder); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(before); }

private:
    fs::path before;
};

// `scrivix read FILE DIR` in this process.
ToolRun readInProcess(const std::string& file, const std::string& folder)
{
    return ToolRun::inProcess({"read", file, folder});
}

// `scrivix run job.json` inside folder, in this process.
ToolRun runJobFileInProcess(const std::string& folder)
{
    WorkingFolder inside(folder);
    return ToolRun::inProcess({"run", "job.json"});
}

// A job text run as `scrivix run job.json` inside folder, in this process: job.json is written there.
ToolRun runInProcess(const std::string& folder, const std::string& jobText)
{
    writeFile(folder + "/job.json", jobText);
    return runJobFileInProcess(folder);
}

std::string withCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

// What the reader's jobs showed, over all files, so that a generator that stopped drawing a shape
// fails the test rather than passing it untried.
struct Coverage {
    std::size_t files = 0;
    std::size_t crLf = 0;
    std::size_t keyWidths = 0;       // parts with a key column's width, which a filler row gives
    std::size_t injectedWidths = 0;  // parts with an injected column's width
    std::size_t propertyNames = 0;   // properties whose name is not their column's
    std::size_t reordered = 0;       // tables whose columns were put in another order
    std::size_t defaultBlocks = 0;
    std::size_t otherMarks = 0;
    std::size_t negativeKeys = 0;
    std::size_t exact = 0;             // files that came back byte for byte
    std::size_t markedComments = 0;    // comments that hold the separation character or the delimiter
    std::size_t markedLastValues = 0;  // last additional values that hold one
};

bool anyWithMember(const nlohmann::json& properties, const char* member)
{
    for (const nlohmann::json& property : properties) {
        if (property.is_object() && property.contains(member)) {
            return true;
        }
    }
    return false;
}

void count(const std::string& readFolder, Coverage& coverage)
{
    const nlohmann::json job = nlohmann::json::parse(readFile(readFolder + "/job.json"));
    coverage.defaultBlocks += job["partTable"].contains("defaultPartNames") ? 1 : 0;
    coverage.otherMarks += job.contains("globalData") ? 1 : 0;
    for (const nlohmann::json& part : job["partTable"].value("logicalParts", nlohmann::json::array())) {
        const nlohmann::json none = nlohmann::json::array();
        const nlohmann::json& keys = part.contains("keyProperties") ? part["keyProperties"] : none;
        const nlohmann::json& injected = part.contains("injectedProperties") ? part["injectedProperties"] : none;
        const nlohmann::json& additional = part.contains("additionalProperties") ? part["additionalProperties"] : none;
        coverage.keyWidths += anyWithMember(keys, "width") ? 1 : 0;
        coverage.injectedWidths += anyWithMember(injected, "width") ? 1 : 0;
        coverage.propertyNames +=
            anyWithMember(keys, "name") || anyWithMember(injected, "name") || anyWithMember(additional, "name") ? 1 : 0;
        coverage.negativeKeys += part.contains("keyColumns") ? 1 : 0;
    }
}

// Each table of the folder with its columns in another order, drawn from seed, as a spreadsheet
// moves them: the job names them, so the file it writes stays the same.
std::size_t reorderColumns(const std::string& readFolder, std::uint64_t seed)
{
    std::size_t reordered = 0;
    for (const std::string& path : FolderContents::of(readFolder)) {
        if (path.rfind("tables/", 0) != 0 || path.size() <= 7) {
            continue;
        }
        const std::string file = readFolder + "/" + path;
        const std::string text = readFile(file);
        CsvTableReader reader(path);
        reader.separatedBy(',');
        reader.countFields();
        const std::unique_ptr<LBTableEx> table = reader.parse(text);
        const std::size_t columns = reader.findings().widestRow;
        std::vector<std::size_t> order(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            order[c] = c;
        }
        for (std::size_t c = columns; c > 1; --c) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            std::swap(order[c - 1], order[(seed >> 33) % c]);
        }
        CsvTableWriter written;
        LBString cell;
        for (unsigned int r = 0; r < table->getRowCount(); ++r) {
            written.addRow(columns, [&](std::size_t c) {
                table->getCell(r, static_cast<int>(order[c]), cell);
                return std::string_view(cell.getChar(), cell.getByteLength());
            });
        }
        writeFile(file, written.text());
        reordered += columns > 1 ? 1 : 0;
    }
    return reordered;
}

}  // namespace

// Each job is written, each file it writes is read (now and then with CR LF line ends), and the job
// read is run inside its folder (every other time with the columns of its tables in another order):
// the file must come out byte for byte as the first run wrote it, also where its comments and last
// values hold the separation character or the delimiter.
TEST(ToolRead, JobsOfManyShapesAreWrittenReadAndWrittenAgainByteForByte)
{
    TempDir dir;
    Coverage coverage;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        const RandomPtfJob generated(seed);
        coverage.markedComments += generated.markedTexts().comments;
        coverage.markedLastValues += generated.markedTexts().lastValues;
        const std::string original = dir.file("job-" + std::to_string(seed));
        fs::create_directories(original);
        const ToolRun written = runInProcess(original, generated.job().dump());
        ASSERT_EQ(written.exitCode, ExitCodes::kAllWritten) << "seed " << seed << ": " << written.err;
        for (std::size_t f = 0; f < generated.files().size(); ++f) {
            const std::string name = generated.files()[f];
            const std::string text = readFile(original + "/" + name);
            const bool crLf = (seed + f) % 6 == 0;
            const std::string input = dir.file("input-" + std::to_string(seed) + "-" + std::to_string(f));
            fs::create_directories(input);
            writeFile(input + "/" + name, crLf ? withCrLf(text) : text);
            const std::string readFolder = original + "/read-" + std::to_string(f);
            const ToolRun read = readInProcess(input + "/" + name, readFolder);
            const std::string context = "seed " + std::to_string(seed) + " (" + generated.summary() + "), " + name +
                                        "\n" + text + "\njob: " + generated.job().dump();
            if (crLf) {
                EXPECT_EQ(read.exitCode, ExitCodes::kNotExact) << context;
                EXPECT_EQ(read.err, "scrivix: " + input + "/" + name +
                                        ": the lines end with CR LF; the job writes LF line ends\n")
                    << context;
            } else {
                EXPECT_EQ(read.exitCode, ExitCodes::kExact) << context << "\n" << read.err;
                EXPECT_EQ(read.err, "") << context;
            }
            if (read.exitCode == ExitCodes::kFault) {
                continue;
            }
            if ((seed + f) % 2 == 0) {
                coverage.reordered += reorderColumns(readFolder, seed);
            }
            const ToolRun again = runJobFileInProcess(readFolder);
            EXPECT_EQ(again.exitCode, ExitCodes::kAllWritten) << context << "\n" << again.err;
            // The generator gives parts of one file the same name now and then; nothing else is said.
            std::istringstream said(again.err);
            for (std::string line; std::getline(said, line);) {
                EXPECT_NE(line.find("a reader of the file cannot tell them apart"), std::string::npos) << context;
            }
            const bool exact = readFile(readFolder + "/" + name) == text;
            EXPECT_TRUE(exact) << context << "\nread job: " << readFile(readFolder + "/job.json")
                               << "\nwritten again:\n"
                               << readFile(readFolder + "/" + name);
            coverage.exact += exact ? 1 : 0;
            ++coverage.files;
            coverage.crLf += crLf ? 1 : 0;
            count(readFolder, coverage);
        }
    }
    std::cout << "round trip: " << coverage.files << " files read, " << coverage.exact << " written again exactly ("
              << coverage.crLf << " with CR LF line ends, " << coverage.reordered << " tables with their columns "
              << "reordered); " << coverage.markedComments << " comments and " << coverage.markedLastValues
              << " last values hold a mark; parts with key widths " << coverage.keyWidths << ", injected widths "
              << coverage.injectedWidths << ", named properties " << coverage.propertyNames << "\n";
    EXPECT_EQ(coverage.exact, coverage.files);
    EXPECT_GT(coverage.files, 500U);
    EXPECT_GT(coverage.crLf, 20U);
    EXPECT_GT(coverage.markedComments, 50U);
    EXPECT_GT(coverage.markedLastValues, 50U);
    EXPECT_GT(coverage.keyWidths, 20U);
    EXPECT_GT(coverage.injectedWidths, 20U);
    EXPECT_GT(coverage.propertyNames, 20U);
    EXPECT_GT(coverage.reordered, 100U);
    EXPECT_GT(coverage.defaultBlocks, 20U);
    EXPECT_GT(coverage.otherMarks, 50U);
    EXPECT_GT(coverage.negativeKeys, 3U);
}

namespace {

const std::string rule = "{" + std::string(88, '=') + "}";
const std::string fileHeader = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n";
// The first message of a read whose job does not write the file exactly, with the writer's marks.
const std::string defaultMarksAssumed = "scrivix: f.ptf: read with the separation character \"'\" and the delimiter "
                                        "\"|\", which --separation and --delimiter set\n";

std::string oneBlock(const std::string& header, const std::string& rows)
{
    return fileHeader + "PART 'RES'\n\n" + rule + "\n" + header + "\n" + rule + "\n" + rows + "\nEND_PART\n\nEND.\n\n";
}

// `scrivix read` through the binary, in dir, on a file written there first.
ToolRun readThroughTool(const TempDir& dir, const std::string& text, std::vector<std::string> extra = {})
{
    writeFile(dir.file("f.ptf"), text);
    std::vector<std::string> args = {"read"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("f.ptf");
    args.push_back("out");
    return ToolRun::of(args, dir.path());
}

// `scrivix run job.json` inside out, through the binary; the file it wrote.
std::string runReadJob(const TempDir& dir)
{
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    return readFile(dir.file("out/f.ptf"));
}

}  // namespace

TEST(ToolRead, TheDemoFilesComeBackByteForByte)
{
    TempDir dir;
    ASSERT_EQ(ToolRun::of({"demo", "demo"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    for (const std::string name : {"logical-parts.ptf", "default-part.ptf"}) {
        const ToolRun read = ToolRun::of({"read", "demo/" + name, "read-" + name}, dir.path());
        EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
        EXPECT_EQ(read.err, "");
        EXPECT_EQ(read.out, "");
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("read-" + name));
        ASSERT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("read-" + name + "/" + name)), readFile(dir.file("demo/" + name))) << name;
    }
    EXPECT_EQ(FolderContents::of(dir.file("read-logical-parts.ptf")),
              (std::vector<std::string>{"job.json", "logical-parts.ptf", "tables", "tables/1-RES_0402.csv",
                                        "tables/2-DRV.csv"}));
    EXPECT_EQ(readFile(dir.file("read-logical-parts.ptf/tables/1-RES_0402.csv")),
              "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
              "10K,1%,,R-0001,R0402,THIN FILM,\r\n"
              "22K,5%,,R-0002,R0402,,S1\r\n"
              "4.7K,5%,pull-up,R-0003,R0402,,\r\n");
    const std::string job = readFile(dir.file("read-logical-parts.ptf/job.json"));
    EXPECT_NE(job.find(R"("keyProperties": ["VALUE", {"column": "TOL", "mark": "O", "default": "5%"}],)"),
              std::string::npos)
        << job;
}

// Widths that no line explains: a part row before the first one written, a text in row 1 of an
// injected column, quotes around a header cell, and a comment that the writer would clear in the
// table read, unless a key cell keeps the quotes it had. The widths go into the job, and the key
// cell into the table with its quotes.
TEST(ToolRead, HiddenWidthsComeBackAsWidthsOfTheJob)
{
    TempDir dir;
    writeFile(dir.file("job.json"), R"({"partTable": {"file": "f.ptf", "logicalParts": [{
        "name": "CAP", "keyColumns": [2, 3], "injectedColumns": [4, 4], "firstPartRow": 4,
        "table": [["", "", "VALUE", "'VOLTAGE'", "PN"], ["", "", "", "", "NOT-SHOWN-IN-THE-FILE"], [],
                  ["", "", "ROW-3-IS-NOT-WRITTEN"], ["", "", "100n", "16V", "C-1"],
                  ["", "CAP-1u,25V", "1u", "25V", "C-2"], ["", "CAP-2u2,25V", "'2u2'", "25V", "C-3"]]}]}})");
    ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    const std::string original = readFile(dir.file("f.ptf"));
    const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
    ASSERT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
    EXPECT_EQ(readFile(dir.file("out/tables/1-CAP.csv")), "VALUE,VOLTAGE,comment,PN\r\n"
                                                          "100n,16V,,C-1\r\n"
                                                          "1u,25V,,C-2\r\n"
                                                          "\"\"\"2u2\"\"\",25V,\"CAP-2u2,25V\",C-3\r\n");
    const std::string job = readFile(dir.file("out/job.json"));
    EXPECT_NE(job.find(R"("keyProperties": [{"column": "VALUE", "width": 23}, "VOLTAGE"],)"), std::string::npos) << job;
    EXPECT_NE(job.find(R"("injectedProperties": [{"column": "PN", "width": 24}],)"), std::string::npos) << job;
    EXPECT_EQ(runReadJob(dir), original);
}

TEST(ToolRead, MarksThatTheFileShowsNowhereComeFromTheOptions)
{
    TempDir dir;
    const std::string text = oneBlock(":;", "  (~only a comment)\n");
    const ToolRun plain = readThroughTool(dir, text);
    EXPECT_EQ(plain.exitCode, ExitCodes::kExact) << plain.err;
    EXPECT_EQ(readFile(dir.file("out/job.json")).find("globalData"), std::string::npos);
    TempDir other;
    const ToolRun given = readThroughTool(other, text, {"--separation", "#", "--delimiter", "\xC2\xA6"});
    EXPECT_EQ(given.exitCode, ExitCodes::kExact) << given.err;
    const std::string marks =
        R"("globalData": {"ZNT/Import/Csv/PtfSeparationChar": "#", "ZNT/Import/Csv/PtfDelimiterChar": "¦"})";
    const std::string job = readFile(other.file("out/job.json"));
    EXPECT_NE(job.find(marks), std::string::npos) << job;
    EXPECT_EQ(runReadJob(other), text);
}

// The given marks are taken as they are, also where the lines would tell others.
TEST(ToolRead, GivenMarksAreTakenAsTheyAre)
{
    TempDir dir;
    const std::string text = oneBlock(":'K'     ;", " 'v'     \n");
    const ToolRun wrong = readThroughTool(dir, text, {"--separation", "#"});
    EXPECT_EQ(wrong.exitCode, ExitCodes::kFault);
    EXPECT_EQ(wrong.err, "scrivix: f.ptf:6:2: expected \"#\" or \" = \"\n");
    EXPECT_FALSE(fs::exists(dir.file("out")));
    const ToolRun right = readThroughTool(dir, text, {"--separation", "'", "--delimiter", "|"});
    EXPECT_EQ(right.exitCode, ExitCodes::kExact) << right.err;
    EXPECT_EQ(runReadJob(dir), text);
}

TEST(ToolRead, TheSubcommandHasItsHelp)
{
    TempDir dir;
    const ToolRun help = ToolRun::of({"read", "--help"}, dir.path());
    EXPECT_EQ(help.exitCode, ExitCodes::kDone);
    for (const char* word : {"FILE", "DIR", "--separation", "--delimiter", "job.json", "Exit codes"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
    }
    EXPECT_NE(ToolRun::of({"--help"}, dir.path()).out.find("read"), std::string::npos);
    EXPECT_TRUE(FolderContents::of(dir.path()).empty());
}

// Each fault: exit code 2, this one line, and no folder made.
TEST(ToolRead, FaultsOfTheFileOrTheFolderAreOneLineAndMakeNoFolder)
{
    const std::string h = "FILE_TYPE = MULTI_PHYS_TABLE;\n";
    const std::string part = "PART 'A'\n\n" + rule + "\n:'K'    ;\n" + rule + "\n";
    const std::string notPtf = "not a part table file: the first line is not \"FILE_TYPE = MULTI_PHYS_TABLE;\"";
    // A file of one block without part rows, of this PART line and this header line.
    const auto block = [&h](const std::string& partLine, const std::string& header) {
        return h + "\n" + partLine + "\n\n" + rule + "\n" + header + "\n" + rule + "\n\nEND_PART\n\nEND.\n\n";
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"an empty file", "", {}, "f.ptf:1:1: " + notPtf},
        {"another first line", "FILE_TYPE = SINGLE;\n\nEND.\n\n", {}, "f.ptf:1:1: " + notPtf},
        {"the first line alone", h, {}, "f.ptf:2:1: the file breaks off: expected an empty line after the first line"},
        {"no END.", h + "\n", {}, "f.ptf:3:1: the file ends before END."},
        {"a block without END_PART",
         h + "\n" + part + " 'v'    \n",
         {},
         "f.ptf:9:1: the file ends inside the block of line 3: END_PART is missing"},
        {"a block broken off after END_PART",
         h + "\n" + part + " 'v'    \n\nEND_PART\n",
         {},
         "f.ptf:11:1: the file breaks off: expected an empty line after END_PART"},
        {"a part name's quote not closed",
         block("PART 'A", ":;"),
         {},
         "f.ptf:3:6: the part name's closing \"'\" is missing"},
        {"a header line without ;",
         block("PART 'A'", ":'K'    "),
         {},
         "f.ptf:6:9: the header line does not end with \";\""},
        {"a header quote not closed",
         block("PART 'A'", ":'K    ;"),
         {},
         "f.ptf:6:2: the text that \"'\" opens here is not closed"},
        {"a part row quote not closed",
         h + "\n" + part + " 'v    \n\nEND_PART\n\nEND.\n\n",
         {},
         "f.ptf:8:2: the text that \"'\" opens here is not closed"},
        // The delimiter is also the header line's end: the alternatives name it once.
        {"a delimiter that ends the header line too",
         block("PART 'A'", ":'K'X;"),
         {"--separation", "'", "--delimiter", ";"},
         "f.ptf:6:5: expected the delimiter \";\" or \" = \" after the entry"},
        {"a header line without :",
         block("PART 'A'", "'K'    ;"),
         {},
         "f.ptf:6:1: the header line does not start with \":\""},
        {"a broken separator line",
         h + "\nPART 'A'\n\n{====}\n:;\n" + rule + "\n\nEND_PART\n\nEND.\n\n",
         {},
         "f.ptf:5:1: expected the separator line, \"{\", 88 \"=\" and \"}\""},
        {"a line that is no block", h + "\nPARTS\n", {}, "f.ptf:3:1: expected a PART line or END."},
        {"text after END.", h + "\nEND.\n\nmore\n", {}, "f.ptf:5:1: text after END. and its empty line"},
        {"both kinds of block",
         h + "\n" + part + "\nEND_PART\n\nPART 'B'\n" + rule + "\n: =  ;\n" + rule + "\n\nEND_PART\nEND.\n\n",
         {},
         "f.ptf:11:1: a default part block among logical-part blocks"},
        {"invalid UTF-8", h + "\nPART 'A\xFF'\n", {}, "f.ptf:3:8: invalid UTF-8"},
        // What no line of a job's part table file holds, which no job writes again.
        {"a control character in a text",
         h + "\nPART 'A\x04'\n",
         {},
         "f.ptf:3:8: the control character U+0004, which a line of a part table file cannot hold"},
        {"a CR that ends no line",
         h + "\nPART 'A\rB'\n",
         {},
         "f.ptf:3:8: a line break, which a line of a part table file cannot hold"},
        {"a NUL character", h + std::string("\nPART '\0'\n", 11), {}, "f.ptf:3:7: NUL character"},
        {"an empty separation character",
         h + "\nEND.\n\n",
         {"--separation", ""},
         "--separation: expected a text of one character or more"},
        {"a file named like the job",
         h + "\nEND.\n\n",
         {"job.json"},
         "job.json: its name is one that the job folder takes for itself; rename the file first"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("f.ptf"), c.text);
        std::vector<std::string> args = {"read"};
        if (c.args.size() == 1) {
            writeFile(dir.file(c.args[0]), c.text);
            args.push_back(c.args[0]);
        } else {
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.push_back("f.ptf");
        }
        args.push_back("out");
        const ToolRun run = ToolRun::of(args, dir.path());
        EXPECT_EQ(run.exitCode, ExitCodes::kFault) << c.what;
        EXPECT_EQ(run.err, "scrivix: " + c.line + "\n") << c.what;
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.what;
    }
}

TEST(ToolRead, AFolderThatIsNotEmptyIsRefusedAndLeftAsItWas)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), fileHeader + "END.\n\n");
    fs::create_directories(dir.file("out"));
    writeFile(dir.file("out/keep.txt"), "mine");
    const ToolRun run = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kFault);
    EXPECT_EQ(run.err, "scrivix: out: the folder exists and is not empty\n");
    EXPECT_EQ(FolderContents::of(dir.file("out")), std::vector<std::string>{"keep.txt"});
    const ToolRun absent = ToolRun::of({"read", "absent.ptf", "new"}, dir.path());
    EXPECT_EQ(absent.exitCode, ExitCodes::kFault);
    EXPECT_EQ(absent.err, "scrivix: absent.ptf: cannot be read: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir.file("new")));
}

// A folder that cannot be made is named in the tool's words, with the system's reason: the missing
// parent that cannot be made, or the folder when its parent takes no new entry.
TEST(ToolRead, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "the folder's permissions bind only a user without special rights";
    }
    TempDir dir;
    writeFile(dir.file("f.ptf"), fileHeader + "END.\n\n");
    fs::create_directories(dir.file("ro"));
    fs::permissions(dir.file("ro"),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string result = runUnprivileged([&dir] {
        std::string lines;
        for (const char* folder : {"ro/locked/out", "ro/out"}) {
            const ToolRun run = ToolRun::of({"read", "f.ptf", folder}, dir.path());
            lines += std::to_string(run.exitCode) + " " + run.err;
        }
        return lines;
    });
    EXPECT_EQ(result, "2 scrivix: ro/locked: the folder cannot be made: Permission denied\n"
                      "2 scrivix: ro/out: the folder cannot be made beside its place: Permission denied\n");
    EXPECT_EQ(FolderContents::of(dir.file("ro")), std::vector<std::string>{});
}

// A file that cannot be written stops the folder's write: the files written before it go, and so
// does the folder when the write made it; a folder that was there stays, empty again.
TEST(ToolRead, AFolderWriteFailingPartwayRemovesWhatItWrote)
{
    const std::string tooLong = "tables/" + std::string(300, 'x') + ".csv";
    const std::vector<scrivix::base::FolderFile> files = {
        {"job.json", "{}\n"}, {"tables/1-A.csv", "a\r\n"}, {"tables/2-B.csv", "b\r\n"}, {tooLong, "c\r\n"}};
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "an empty folder" : "a new folder");
        TempDir dir;
        const std::string folder = dir.file("out");
        if (existed) {
            fs::create_directories(folder);
        }
        try {
            scrivix::read::writeJobFolder(folder, files);
            ADD_FAILURE() << "the write succeeded";
        } catch (const ToolError& fault) {
            EXPECT_EQ(fault.place(), (fs::path(folder) / tooLong).string());
        }
        if (existed) {
            EXPECT_EQ(FolderContents::of(folder), std::vector<std::string>{});
        } else {
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

TEST(ToolRead, AnEmptyFolderAndMissingParentsAreTaken)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), fileHeader + "END.\n\n");
    fs::create_directories(dir.file("empty"));
    EXPECT_EQ(ToolRun::of({"read", "f.ptf", "empty"}, dir.path()).exitCode, ExitCodes::kExact);
    EXPECT_EQ(ToolRun::of({"read", "f.ptf", "a/b/c"}, dir.path()).exitCode, ExitCodes::kExact);
    EXPECT_EQ(readFile(dir.file("a/b/c/job.json")),
              "{\n  \"partTable\": {\n    \"file\": \"f.ptf\",\n    \"overwrite\": true,\n"
              "    \"logicalParts\": []\n  }\n}\n");
    EXPECT_EQ(FolderContents::of(dir.file("empty")), (std::vector<std::string>{"job.json", "tables"}));
}

// Another program wrote a value that holds the delimiter, and longer than its column as the header
// shows it: the writer makes every column as wide as its longest text, so no job writes these lines.
// The file is read all the same, the value whole, and the lines the job writes otherwise are named.
TEST(ToolRead, AValueHoldingTheDelimiterFromAnotherProgramIsReadAndItsLinesNamed)
{
    TempDir dir;
    const std::string text = oneBlock(":'VALUE'  |'TOL'    ;", " '10K'    |'1%'     \n '4.7K|500'|'5%'     \n");
    const ToolRun read = readThroughTool(dir, text);
    EXPECT_EQ(read.exitCode, ExitCodes::kNotExact);
    EXPECT_EQ(read.err, defaultMarksAssumed + "scrivix: f.ptf:6:11: the job writes this line differently from here\n"
                                              "scrivix: f.ptf:8:11: the job writes this line differently from here\n"
                                              "scrivix: f.ptf:9:12: the job writes this line differently from here\n");
    EXPECT_EQ(readFile(dir.file("out/tables/1-RES.csv")), "VALUE,TOL,comment\r\n10K,1%,\r\n4.7K|500,5%,\r\n");
}

// The same value, as the writer would have written it, comes back exactly.
TEST(ToolRead, AValueHoldingTheDelimiterAsTheWriterWritesItComesBack)
{
    TempDir dir;
    const std::string text = oneBlock(":'VALUE'     |'TOL'    ;", " '10K'       |'1%'     \n '4.7K|500'  |'5%'     \n");
    const ToolRun read = readThroughTool(dir, text);
    EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
    EXPECT_EQ(runReadJob(dir), text);
}

TEST(ToolRead, LinesThatNoJobWritesAreNamedAndTheRestIsRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::string errors;
    };
    std::string manyRows;
    for (int i = 0; i < 12; ++i) {
        manyRows += " unreadable " + std::to_string(i) + "\n";
    }
    const std::string unread = "scrivix: f.ptf:%:2: not written again exactly: expected \": \" and the additional "
                               "properties, or the line's end\n";
    std::string manyErrors;
    for (int line = 8; line < 18; ++line) {
        manyErrors += std::string(unread).replace(unread.find('%'), 1, std::to_string(line));
    }
    const std::vector<Case> cases = {
        // The line is kept as the row's comment too, which widens the key column in every line.
        {"a part row that is no part row", oneBlock(":'K'     ;", " 'v'     \nnot a row\n"),
         defaultMarksAssumed + "scrivix: f.ptf:6:10: the job writes this line differently from here\n"
                               "scrivix: f.ptf:8:10: the job writes this line differently from here\n"
                               "scrivix: f.ptf:9:1: not written again exactly: a part row starts with a blank\n"},
        {"padding changed by hand", oneBlock(":'K'    |'L'     ;", " 'v'    |'w'     \n 'x'   |'y'     \n"),
         defaultMarksAssumed + "scrivix: f.ptf:9:8: the job writes this line differently from here\n"},
        {"a comment without its \")\"", oneBlock(":'K'            ;", " 'v' (~pull-up  \n 'w'            \n"),
         defaultMarksAssumed +
             "scrivix: f.ptf:8:8: not written again exactly: the comment that \" (~\" opens is not closed by \")\"\n"},
        {"no empty line after END.", fileHeader + "END.\n",
         "scrivix: f.ptf:4:1: the job writes a line here that the file does not hold\n"},
        {"more lines than are named", oneBlock(":;", manyRows),
         defaultMarksAssumed + manyErrors + "scrivix: f.ptf: 2 more lines that the job writes differently\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ToolRun read = readThroughTool(dir, c.text);
        EXPECT_EQ(read.exitCode, ExitCodes::kNotExact) << c.what;
        EXPECT_EQ(read.err, c.errors) << c.what;
        EXPECT_TRUE(fileExists(dir.file("out/job.json"))) << c.what;
    }
    // The line that could not be split stands in a column of its own, which the job names, and in
    // the row's comment, which the job writes again: the row is not written empty.
    TempDir dir;
    readThroughTool(dir, oneBlock(":'K'     ;", " 'v'     \nnot a row\n"));
    EXPECT_EQ(readFile(dir.file("out/tables/1-RES.csv")), "K,comment,line\r\nv,,\r\n,not a row,not a row\r\n");
    EXPECT_NE(readFile(dir.file("out/job.json")).find(R"("lineColumn": "line")"), std::string::npos);
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir.file("out/f.ptf")),
              oneBlock(":'K'             ;", " 'v'             \n '' (~not a row) \n"));
}

TEST(ToolRead, CrLfLineEndsAreReadAndNamedOnce)
{
    TempDir dir;
    const std::string text = oneBlock(":'K'     ;", " 'v'     \n");
    std::string crLf;
    for (const char c : text) {
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const ToolRun read = readThroughTool(dir, crLf);
    EXPECT_EQ(read.exitCode, ExitCodes::kNotExact);
    EXPECT_EQ(read.err, "scrivix: f.ptf: the lines end with CR LF; the job writes LF line ends\n");
    EXPECT_EQ(runReadJob(dir), text);
}

// A key column that overlaps an injected one takes that column's rows 1 and 2 into its width; in a
// table without part rows that width may be one that no header cell of the reader's layout, whose
// ranges never overlap, gives. The reader says so.
TEST(ToolRead, AWidthThatOnlyOverlappingRangesGiveIsNamed)
{
    TempDir dir;
    writeFile(dir.file("job.json"), R"({"partTable": {"file": "f.ptf", "logicalParts": [{"name": "X",
        "keyColumns": [2, 3], "injectedColumns": [3, 3], "table": [["", "", "A", "K"], ["", "", "", "LO"], []]}]}})");
    ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
    const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
    EXPECT_EQ(read.exitCode, ExitCodes::kNotExact);
    EXPECT_EQ(read.err, defaultMarksAssumed + "scrivix: f.ptf:6:14: the job writes this line differently from here\n");
}

namespace {

// The job's files, the lines named and the fault, if any, of one reading of a text.
std::string readingOf(const std::string& text, std::size_t piece)
{
    try {
        const PtfFileReader reader(text, "f.ptf", piece);
        PtfModel model = reader.read(reader.marks(std::nullopt, std::nullopt).front());
        scrivix::read::BuiltJob built = scrivix::read::buildJob(model, "f.ptf", piece);
        std::string reading;
        for (const scrivix::base::FolderFile& file : scrivix::read::jobFolderFiles(built.job, built.tables())) {
            reading += "== " + file.path + "\n" + file.text;
        }
        std::vector<std::string> problems;
        for (const PtfModel::Problem& problem : model.problems) {
            problems.push_back(std::to_string(problem.line) + ":" + std::to_string(problem.byteInLine) + ": " +
                               problem.text);
        }
        std::sort(problems.begin(), problems.end());
        for (const std::string& problem : problems) {
            reading += "problem " + problem + "\n";
        }
        return reading;
    } catch (const ToolError& fault) {
        return "fault " + fault.line();
    }
}

}  // namespace

// A large block is read in two pieces at once, and its table and CSV text made so; pieces of a row or
// two show that the pieces, joined, give the job and the problems of one reading: rows whose comment
// waits for the width, additional names that the second piece sees first, lines that cannot be
// split, and a fault in either piece.
TEST(ToolRead, ReadingInTwoPiecesGivesWhatOneReadingGives)
{
    std::vector<std::string> texts;
    TempDir dir;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const RandomPtfJob generated(seed);
        const std::string folder = dir.file("job-" + std::to_string(seed));
        fs::create_directories(folder);
        ASSERT_EQ(runInProcess(folder, generated.job().dump()).exitCode, ExitCodes::kAllWritten);
        for (const std::string& name : generated.files()) {
            texts.push_back(readFile(folder + "/" + name));
        }
    }
    const std::string rows = " 'a'     : X = 'x'\n 'b'     : Y = 'y', X = 'z'\n 'c' (~n) : X = 'w'\nnot a row\n"
                             " 'd' (~m): n) : Y = 'v'\n 'e'     : Y = 'u'\n";
    texts.push_back(oneBlock(":'K'     ;", rows));
    texts.push_back(oneBlock(":'K'     ;", rows + " 'f\n"));
    texts.push_back(oneBlock(":'K'     ;", " 'f\n" + rows));
    std::size_t twoPieces = 0;
    for (const std::string& text : texts) {
        const std::string whole = readingOf(text, PtfFileReader::kSmallestPiece);
        for (const std::size_t piece : {1, 2}) {
            EXPECT_EQ(readingOf(text, piece), whole) << "pieces of " << piece << " rows of\n" << text;
        }
        std::size_t partRows = 0;
        for (std::size_t at = text.find("\n "); at != std::string::npos; at = text.find("\n ", at + 1)) {
            ++partRows;
        }
        twoPieces += partRows >= 2 ? 1 : 0;
    }
    EXPECT_GT(twoPieces, 100U);
}

// Other commands read a file as `scrivix read` does: the reading chosen, whole, with the check of
// its job and the messages that the command prints.
TEST(ToolRead, AFileReadForAnotherCommandIsTheReadingOfTheCommand)
{
    TempDir dir;
    const std::string text = oneBlock(":'VALUE'  |'TOL'    ;", " '10K'    |'1%'     : DESCR = 'x'\nnot a row\n");
    writeFile(dir.file("f.ptf"), text);
    const ToolRun command = readInProcess(dir.file("f.ptf"), dir.file("out"));
    ASSERT_EQ(command.exitCode, ExitCodes::kNotExact);
    const scrivix::read::ChosenReading reading =
        scrivix::read::chooseReading(text, dir.file("f.ptf"), std::nullopt, std::nullopt);
    ASSERT_EQ(reading.model.logicalBlocks.size(), 1U);
    const PtfModel::LogicalBlock& block = reading.model.logicalBlocks.front();
    EXPECT_EQ(block.name, "RES");
    ASSERT_EQ(block.keys.size(), 2U);
    EXPECT_EQ(block.keys[1].name, "TOL");
    ASSERT_EQ(block.rows.rowCount(), 2U);
    EXPECT_EQ(block.rows.cell(0, 2), "10K");
    EXPECT_EQ(block.rows.cell(0, 4), "x");
    EXPECT_EQ(block.rows.cell(1, 0), "not a row");
    EXPECT_EQ(block.additionalNames, std::vector<std::string>{"DESCR"});
    ASSERT_EQ(reading.model.problems.size(), 1U);
    EXPECT_EQ(reading.model.problems.front().line, 8U);
    ASSERT_TRUE(reading.check);
    EXPECT_FALSE(reading.exact);
    std::string messages;
    for (const ToolError& message : reading.messages) {
        messages += message.line() + "\n";
    }
    EXPECT_EQ(messages, command.err);
    // One reading alone fits a header of one key entry: it need not be checked to be chosen.
    const std::string single = oneBlock(":'K'     ;", " 'v'     \n");
    for (const scrivix::read::Check check : {scrivix::read::Check::Always, scrivix::read::Check::ToChoose}) {
        const scrivix::read::ChosenReading alone =
            scrivix::read::chooseReading(single, "f.ptf", std::nullopt, std::nullopt, check);
        ASSERT_EQ(alone.model.logicalBlocks.size(), 1U);
        EXPECT_EQ(alone.model.logicalBlocks.front().rows.cell(0, 2), "v");
        EXPECT_EQ(alone.check.has_value(), check == scrivix::read::Check::Always);
        EXPECT_EQ(alone.exact, check == scrivix::read::Check::Always);
    }
}

// A PART line of its opening alone, its closing blank taken off as editors do (also before a CR LF
// end), in a block of a logical part and in a default part block: there is no part name to read,
// and the line is named, as the blank is, rather than read past its end.
TEST(ToolRead, APartLineOfItsOpeningAloneIsNamed)
{
    const std::string rule = "{" + std::string(88, '=') + "}";
    for (const std::string end : {"\n", "\r\n"}) {
        const std::vector<std::string> files = {"FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART " + end + "\n" + rule +
                                                    "\n:'K'    ;\n" + rule + "\n\nEND_PART\n\nEND.\n\n",
                                                "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART " + end + "KIND=IC\n" + rule +
                                                    "\n:CODE | BODY(OPT='DIP') = BODY ;\n" + rule +
                                                    "\n\nEND_PART\nEND.\n\n"};
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            TempDir dir;
            writeFile(dir.file("f.ptf"), file);
            const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
            EXPECT_EQ(read.exitCode, ExitCodes::kNotExact);
            EXPECT_NE(read.err.find("scrivix: f.ptf:3:5: not written again exactly: blanks at the end of the line"),
                      std::string::npos)
                << read.err;
        }
    }
}
