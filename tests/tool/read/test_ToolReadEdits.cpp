// `scrivix read` on the edits people make to a file that `scrivix run` wrote: each edited file is
// read through the binary, and the job it gives holds the cells expected, exactly; the exit code
// says whether the job writes the file again as it is, and the messages name the edited lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

// What `scrivix run` writes for a part with a global property, a comment, an injected column and
// two additional ones.
const std::string written =
    "FILE_TYPE = MULTI_PHYS_TABLE;\n"
    "\n"
    "PART 'RES'\n"
    "CLASS = DISCRETE \n"
    "\n"
    "{========================================================================================}\n"
    ":'VALUE'        = 'PART_NUMBER'    ;\n"
    "{========================================================================================}\n"
    " '10K' (~fine)  = 'R-1'          : DESCR = 'THIN', SUPPLIER = 'S1'\n"
    " '22K'          = 'R-2'          : SUPPLIER = 'S2'\n"
    "\n"
    "END_PART\n"
    "\n"
    "END.\n"
    "\n";

const std::string header = "VALUE,comment,PART_NUMBER,DESCR,SUPPLIER\r\n";
const std::string writtenCells = header + "10K,fine,R-1,THIN,S1\r\n22K,,R-2,,S2\r\n";
const std::string writtenProperties = R"("globalProperties": [["CLASS", "DISCRETE"]],)";
const std::string marksAssumed = "scrivix: f.ptf: read with the separation character \"'\" and the delimiter \"|\", "
                                 "which --separation and --delimiter set\n";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Edit {
    const char* what;
    std::string from;  // the first place of this text in the written file
    std::string to;    // is edited to this
    int exitCode;
    std::string messages;  // after the line of the marks assumed, which each exit 1 opens with
    std::string cells = writtenCells;
    std::string properties = writtenProperties;
};

std::vector<Edit> edits()
{
    const std::string notExactly = "not written again exactly: ";
    const std::string blanksAtEnd = notExactly + "blanks at the end of the line, which the writer does not write\n";
    return {
        {"none", "", "", ExitCodes::kExact, ""},
        {"a comment with the separation character", "(~fine)  ", "(~it's)  ", ExitCodes::kExact, "",
         header + "10K,it's,R-1,THIN,S1\r\n22K,,R-2,,S2\r\n"},
        {"a last value with the separation character", "SUPPLIER = 'S2'", "SUPPLIER = 'Driver's chip'",
         ExitCodes::kExact, "", header + "10K,fine,R-1,THIN,S1\r\n22K,,R-2,,Driver's chip\r\n"},
        {"a key with the separation character", " '22K'          =", " '2'2K'         =", ExitCodes::kExact, "",
         header + "10K,fine,R-1,THIN,S1\r\n2'2K,,R-2,,S2\r\n"},
        {"a part row that starts with a tab", "\n '22K'", "\n\t'22K'", ExitCodes::kNotExact,
         "scrivix: f.ptf:10:1: " + notExactly + "the part row starts with a tab, where the writer writes a blank\n"},
        {"blanks after a part row", "'S2'\n", "'S2'   \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:10:51: " + blanksAtEnd},
        {"a blank after the first line", "TABLE;\n", "TABLE; \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:1:30: " + blanksAtEnd},
        {"a blank after the PART line", "PART 'RES'\n", "PART 'RES' \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:3:11: " + blanksAtEnd},
        {"a blank after the header line", "'PART_NUMBER'    ;\n", "'PART_NUMBER'    ; \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:7:37: " + blanksAtEnd},
        {"a blank after END_PART", "END_PART\n", "END_PART \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:12:9: " + blanksAtEnd},
        {"a blank after END.", "END.\n", "END. \n", ExitCodes::kNotExact, "scrivix: f.ptf:14:5: " + blanksAtEnd},
        {"blanks on an empty line", "'S2'\n\n", "'S2'\n  \n", ExitCodes::kNotExact,
         "scrivix: f.ptf:11:1: " + notExactly + "blanks on an empty line, which the writer does not write\n"},
        {"a global property without its closing blank", "DISCRETE \n", "DISCRETE\n", ExitCodes::kNotExact,
         "scrivix: f.ptf:4:17: " + notExactly +
             "the line does not end with the blank that the writer writes after the value\n"},
        // The blanks after the closing one are the value's own.
        {"a global property with more blanks", "DISCRETE \n", "DISCRETE   \n", ExitCodes::kExact, "", writtenCells,
         R"("globalProperties": [["CLASS", "DISCRETE  "]],)"},
        {"a byte-order mark", "FILE_TYPE",
         "\xEF\xBB\xBF"
         "FILE_TYPE",
         ExitCodes::kNotExact,
         "scrivix: f.ptf:1:1: " + notExactly +
             "a byte-order mark before the first line, which the writer does not write\n"},
        {"one line ending with CR LF", "'S1'\n", "'S1'\r\n", ExitCodes::kNotExact,
         "scrivix: f.ptf:9:67: " + notExactly + "the line ends with CR LF, where the job writes LF\n"},
        {"END_PART right after the last part row", "'S2'\n\nEND_PART", "'S2'\nEND_PART", ExitCodes::kNotExact,
         "scrivix: f.ptf:11:1: " + notExactly + "expected an empty line before END_PART\n"},
    };
}

}  // namespace

TEST(ToolReadEdits, EachEditGivesTheCellsAndTheExitExpected)
{
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(edit.what);
        TempDir dir;
        const std::string text = edit.from.empty() ? written : replaced(written, edit.from, edit.to);
        writeFile(dir.file("f.ptf"), text);
        const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
        EXPECT_EQ(read.exitCode, edit.exitCode);
        EXPECT_EQ(read.err, (edit.exitCode == ExitCodes::kNotExact ? marksAssumed : std::string()) + edit.messages);
        ASSERT_EQ(FolderContents::of(dir.file("out")),
                  (std::vector<std::string>{"job.json", "tables", "tables/1-RES.csv"}));
        EXPECT_EQ(readFile(dir.file("out/tables/1-RES.csv")), edit.cells);
        const std::string job = readFile(dir.file("out/job.json"));
        EXPECT_NE(job.find(edit.properties), std::string::npos) << job;
        // The job writes the file as it was, but for what the messages name.
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("out/f.ptf")) == text, edit.exitCode == ExitCodes::kExact);
        if (edit.exitCode == ExitCodes::kNotExact && edit.cells == writtenCells &&
            edit.properties == writtenProperties) {
            EXPECT_EQ(readFile(dir.file("out/f.ptf")), written);
        }
    }
}

// Files that `scrivix run` writes with other marks read back exactly without options: the marks are
// found from what the file shows, also where one pair's characters stand in the other's texts.
TEST(ToolReadEdits, TheMarksOfAWrittenFileAreFoundWithoutOptions)
{
    struct Pair {
        const char* separation;
        const char* delimiter;
        const char* key;  // the second row's key
    };
    const std::vector<Pair> pairs = {
        {",", ", ", "22K"}, {";", " ; ", "22K"}, {"|", "|", "22K"}, {"'", ";", "2'2K"}, {"'", "|", "22K"}};
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string("separation \"") + pair.separation + "\", delimiter \"" + pair.delimiter + "\"");
        TempDir dir;
        writeFile(dir.file("job.json"),
                  std::string(R"({"globalData": {"ZNT/Import/Csv/PtfSeparationChar": ")") + pair.separation +
                      R"(", "ZNT/Import/Csv/PtfDelimiterChar": ")" + pair.delimiter +
                      R"("}, "partTable": {"file": "f.ptf", "overwrite": true, "logicalParts": [{"name": "RES", )"
                      R"("keyColumns": [2, 3], "injectedColumns": [4, 5], "additionalColumns": [6, 7], )"
                      R"("table": [["", "", "VALUE", "TOL", "PART_NUMBER", "JEDEC", "DESCR", "SUPPLIER"], [], [], )"
                      R"(["", "fine", "10K", "1%", "R-1", "R0402", "THIN", "S1"], ["", "", ")" +
                      pair.key + R"(", "5%", "R-2", "R0603", "", "S2"]]}]}})");
        ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
        const std::string text = readFile(dir.file("f.ptf"));
        const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
        EXPECT_EQ(read.exitCode, ExitCodes::kExact);
        EXPECT_EQ(read.err, "");
        EXPECT_EQ(readFile(dir.file("out/tables/1-RES.csv")), "VALUE,TOL,comment,PART_NUMBER,JEDEC,DESCR,SUPPLIER\r\n"
                                                              "10K,1%,fine,R-1,R0402,THIN,S1\r\n" +
                                                                  std::string(pair.key) + ",5%,,R-2,R0603,,S2\r\n");
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("out/f.ptf")), text);
    }
}

// The additional columns of a table read: one per name wherever one order of the names fits every
// row, whatever columns the job that wrote the file had; a name twice in a row, or rows that order
// two names both ways, take a column more, whose name is made unique (the job gives the property's).
TEST(ToolReadEdits, AdditionalColumnsAreOnePerNameWhereTheRowsAllowIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;              // the writing job's additional columns
        std::vector<std::vector<std::string>> rows;  // their values, row by row
        std::string readNames;                       // the columns of the table read
    };
    const std::vector<Case> cases = {
        {"one name in two columns",
         {"SUPPLIER", "DESCR", "SUPPLIER"},
         {{"S1", "", ""}, {"", "THIN", ""}, {"", "THICK", "S2"}},
         "DESCR,SUPPLIER"},
        {"an order that only all rows together give",
         {"B", "C", "A", "B"},
         {{"b", "c", "", ""}, {"", "", "a", "b"}},
         "A,B,C"},
        {"three names in a circle",
         {"A", "B", "C", "A"},
         {{"", "b", "c", ""}, {"a", "b", "", ""}, {"", "", "c", "a"}},
         "A,B,C,A (2)"},
        {"the first used first where the rows leave it open", {"X", "Y"}, {{"x", ""}, {"", "y"}}, "X,Y"},
        {"a name twice in a row", {"A", "A"}, {{"1", "2"}, {"3", ""}}, "A,A (2)"},
        {"two names in both orders", {"A", "B", "A"}, {{"a", "b", ""}, {"", "b", "a"}}, "A,B,A (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string header = R"(["", "", "K")";
        for (const std::string& name : c.names) {
            header += ", \"" + name + "\"";
        }
        std::string rows;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            rows += R"(, ["", "", "k)" + std::to_string(r) + "\"";
            for (const std::string& value : c.rows[r]) {
                rows += ", \"" + value + "\"";
            }
            rows += "]";
        }
        TempDir dir;
        writeFile(dir.file("job.json"),
                  R"({"partTable": {"file": "f.ptf", "overwrite": true, "logicalParts": [{"name": "P", )"
                  R"("keyColumns": [2, 2], "additionalColumns": [3, )" +
                      std::to_string(2 + c.names.size()) + R"(], "table": [)" + header + "], [], []" + rows + "]}]}}");
        ASSERT_EQ(ToolRun::of({"run", "job.json"}, dir.path()).exitCode, ExitCodes::kAllWritten);
        const ToolRun read = ToolRun::of({"read", "f.ptf", "out"}, dir.path());
        EXPECT_EQ(read.exitCode, ExitCodes::kExact) << read.err;
        const std::string table = readFile(dir.file("out/tables/1-P.csv"));
        EXPECT_EQ(table.substr(0, table.find("\r\n")), "K,comment," + c.readNames);
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("out/f.ptf")), readFile(dir.file("f.ptf")));
    }
}
