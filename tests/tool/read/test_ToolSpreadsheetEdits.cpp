// The edits a spreadsheet makes to the tables that `scrivix read` writes: each edited table is run
// through the binary as the job of its folder, and gives the part table file of the parts the table
// shows (the file that a job of those rows in the plain layout writes, byte for byte), or exit code
// 2 with one line naming the table; never exit code 0 with a part lost, emptied or moved.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "ToolRun.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A part's rows as the file shows them: VALUE, TOL, the comment, PART_NUMBER, JEDEC_TYPE, DESCR and
// SUPPLIER.
const Rows writtenRows = {{"10K", "1%", "", "R-0001", "R0402", "THIN FILM", ""},
                          {"22K", "5%", "", "R-0002", "R0402", "", "S1"},
                          {"4.7K", "5%", "pull-up", "R-0003", "R0402", "", ""}};

// Checks that a table changed in a spreadsheet still gives the right part table file, by comparing
// two runs of the binary. plainJob() turns rows into a job, fileOf() runs it and returns the
// bytes, and edits() pairs each changed table with the rows it should amount to. The first test
// reads one file back into a job and a table, then gives each edit a folder with that job and the
// changed table. The second test holds one sorted table against bytes spelled out in full, so its
// expectation does not rest on fileOf().
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The job in the plain layout that writes these rows: the key TOL optional with the default 5%.
std::string plainJob(const Rows& rows)
{
    // Three heading rows come before the parts: the names, the defaults and the marks, so "5%" and
    // "O" must both stand under TOL, in column 3. Column 1 has no name because it carries the
    // comment.
    std::string table = R"([["", "", "VALUE", "TOL", "PART_NUMBER", "JEDEC_TYPE", "DESCR", "SUPPLIER"], )"
                        R"(["", "", "", "5%"], ["", "", "", "O"])";
    for (const std::vector<std::string>& row : rows) {
        // The comment moves from index 2 of a row to column 1, ahead of the keys: the third
        // written row becomes "", "pull-up", "4.7K", "5%", "R-0003", "R0402", "", "". The cells go
        // into the JSON unescaped, so they must hold no quote and no backslash.
        table += ", [\"\", " + quoted(row[2]) + ", " + quoted(row[0]) + ", " + quoted(row[1]);
        for (std::size_t c = 3; c < row.size(); ++c) {
            table += ", " + quoted(row[c]);
        }
        table += "]";
    }
    // The column ranges include both ends and must follow the heading row above: 2 to 3 are VALUE
    // and TOL, 4 to 5 PART_NUMBER and JEDEC_TYPE, 6 to 7 DESCR and SUPPLIER.
    return R"({"partTable": {"file": "f.ptf", "overwrite": true, "logicalParts": [{"name": "RES", )"
           R"("globalProperties": [["CLASS", "DISCRETE"]], "keyColumns": [2, 3], "injectedColumns": [4, 5], )"
           R"("additionalColumns": [6, 7], "table": )" +
           table + "]}]}}";
}

// The part table file of those rows, as `scrivix run` writes it in a folder of its own.
std::string fileOf(const Rows& rows)
{
    TempDir dir;
    writeFile(dir.file("job.json"), plainJob(rows));
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
    // An EXPECT, since a fatal assertion cannot stand in a function that returns a value. After a
    // failed run the function still goes on to read the file, and the message shows what the
    // binary reported.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readFile(dir.file("f.ptf"));
}

// What `scrivix read` writes of that file.
const std::string readTable = "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
                              "10K,1%,,R-0001,R0402,THIN FILM,\r\n"
                              "22K,5%,,R-0002,R0402,,S1\r\n"
                              "4.7K,5%,pull-up,R-0003,R0402,,\r\n";

struct Edit {
    const char* what;
    std::string table;     // as the spreadsheet saved it
    // Raw JSON text that goes in right before the part's "table" key, so it must end with its own
    // comma, as in "tableSeparator": ";", and the blank after it. Empty leaves the job as it was
    // read.
    std::string partKeys;  // added to the part in job.json
    int exitCode;
    // In the order of the edited table, not of writtenRows, since the order of the rows is part of
    // what is compared. Left empty with exit code 2, where it is not looked at.
    Rows rows;           // with exit code 0, the rows of the file written
    // Compared whole, line ends included. It can hold warnings with exit code 0 too, and is empty
    // only where the edit must pass without a word.
    std::string errors;  // standard error
};

std::vector<Edit> edits()
{
    const std::string table = "tables/1-RES.csv";
    const std::string semicolonTable = "VALUE;TOL;comment;PART_NUMBER;JEDEC_TYPE;DESCR;SUPPLIER\r\n"
                                       "10K;1%;;R-0001;R0402;THIN FILM;\r\n"
                                       "22K;5%;;R-0002;R0402;;S1\r\n"
                                       "4.7K;5%;pull-up;R-0003;R0402;;\r\n";
    const std::string tabTable = "VALUE\tTOL\tcomment\tPART_NUMBER\tJEDEC_TYPE\tDESCR\tSUPPLIER\r\n"
                                 "10K\t1%\t\tR-0001\tR0402\tTHIN FILM\t\r\n"
                                 "22K\t5%\t\tR-0002\tR0402\t\tS1\r\n"
                                 "4.7K\t5%\tpull-up\tR-0003\tR0402\t\t\r\n";
    // The start of the message for three edits: the renamed column, and the tables saved with
    // semicolons or tabs, whose first row has no comma and so is one single field. It has no line
    // end, because two of those edits add a hint before it.
    const std::string noValue =
        "scrivix: /partTable/logicalParts/0/keyProperties/0: the first row of " + table + " names no column \"VALUE\"";
    return {
        {"none", readTable, "", 0, writtenRows, ""},
        {"rows sorted by VALUE, descending",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,\r\n"
         "22K,5%,,R-0002,R0402,,S1\r\n"
         "10K,1%,,R-0001,R0402,THIN FILM,\r\n",
         "",
         0,
         {writtenRows[2], writtenRows[1], writtenRows[0]},
         ""},
        {"a part inserted right under the header",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "1K,,,R-0000,R0402,,S2\r\n"
         "10K,1%,,R-0001,R0402,THIN FILM,\r\n"
         "22K,5%,,R-0002,R0402,,S1\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,\r\n",
         "",
         0,
         {{"1K", "", "", "R-0000", "R0402", "", "S2"}, writtenRows[0], writtenRows[1], writtenRows[2]},
         ""},
        {"a part filtered out",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "10K,1%,,R-0001,R0402,THIN FILM,\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,\r\n",
         "",
         0,
         {writtenRows[0], writtenRows[2]},
         ""},
        // The table holds no row but the parts: removing blank rows leaves it as it is.
        {"blank rows removed", readTable, "", 0, writtenRows, ""},
        {"an empty column inserted",
         "VALUE,TOL,,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "10K,1%,,,R-0001,R0402,THIN FILM,\r\n"
         "22K,5%,,,R-0002,R0402,,S1\r\n"
         "4.7K,5%,,pull-up,R-0003,R0402,,\r\n",
         "", 0, writtenRows, ""},
        {"a column of notes inserted",
         "VALUE,NOTE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "10K,check,1%,,R-0001,R0402,THIN FILM,\r\n"
         "22K,,5%,,R-0002,R0402,,S1\r\n"
         "4.7K,,5%,pull-up,R-0003,R0402,,\r\n",
         "", 0, writtenRows,
         "scrivix: warning: " + table + ":1:7: the job names no column \"NOTE\": its cells are not written\n"},
        {"a column without a name that holds text",
         "VALUE,TOL,comment,PART_NUMBER,,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "10K,1%,,R-0001,,R0402,THIN FILM,\r\n"
         "22K,5%,,R-0002,x,R0402,,S1\r\n"
         "4.7K,5%,pull-up,R-0003,,R0402,,\r\n",
         "", 0, writtenRows,
         "scrivix: warning: " + table + ":3:16: a column without a name holds text: its cells are not written\n"},
        {"columns reordered",
         "SUPPLIER,comment,JEDEC_TYPE,TOL,DESCR,VALUE,PART_NUMBER\r\n"
         ",,R0402,1%,THIN FILM,10K,R-0001\r\n"
         "S1,,R0402,5%,,22K,R-0002\r\n"
         ",pull-up,R0402,5%,,4.7K,R-0003\r\n",
         "", 0, writtenRows, ""},
        {"a column added at the right",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER,RATING\r\n"
         "10K,1%,,R-0001,R0402,THIN FILM,,0.1W\r\n"
         "22K,5%,,R-0002,R0402,,S1,0.1W\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,,\r\n",
         "", 0, writtenRows,
         "scrivix: warning: " + table + ":1:57: the job names no column \"RATING\": its cells are not written\n"},
        {"rows sorted and columns reordered at once",
         "PART_NUMBER,VALUE,TOL,JEDEC_TYPE,DESCR,SUPPLIER,comment\r\n"
         "R-0003,4.7K,5%,R0402,,,pull-up\r\n"
         "R-0001,10K,1%,R0402,THIN FILM,,\r\n"
         "R-0002,22K,5%,R0402,,S1,\r\n",
         "",
         0,
         {writtenRows[2], writtenRows[0], writtenRows[1]},
         ""},
        {"a property's column deleted",
         "VALUE,TOL,comment,PART_NUMBER,DESCR,SUPPLIER\r\n"
         "10K,1%,,R-0001,THIN FILM,\r\n"
         "22K,5%,,R-0002,,S1\r\n"
         "4.7K,5%,pull-up,R-0003,,\r\n",
         "",
         2,
         {},
         "scrivix: /partTable/logicalParts/0/injectedProperties/1: the first row of " + table +
             " names no column \"JEDEC_TYPE\"\n"},
        {"a column renamed", "Value" + readTable.substr(5), "", 2, {}, noValue + "\n"},
        {"saved with \";\"",
         semicolonTable,
         "",
         2,
         {},
         noValue + " (fields separated by ';'? \"tableSeparator\": \";\" in the job reads such a table)\n"},
        {"saved with \";\", the job naming it", semicolonTable, R"("tableSeparator": ";", )", 0, writtenRows, ""},
        {"saved with tabs",
         tabTable,
         "",
         2,
         {},
         noValue + " (fields separated by tabs? \"tableSeparator\": \"\\t\" in the job reads such a table)\n"},
        {"saved with tabs, the job naming them", tabTable, R"("tableSeparator": "\t", )", 0, writtenRows, ""},
        {"every field quoted, CR LF line ends and a byte-order mark",
         "\xEF\xBB\xBF\"VALUE\",\"TOL\",\"comment\",\"PART_NUMBER\",\"JEDEC_TYPE\",\"DESCR\",\"SUPPLIER\"\r\n"
         "\"10K\",\"1%\",\"\",\"R-0001\",\"R0402\",\"THIN FILM\",\"\"\r\n"
         "\"22K\",\"5%\",\"\",\"R-0002\",\"R0402\",\"\",\"S1\"\r\n"
         "\"4.7K\",\"5%\",\"pull-up\",\"R-0003\",\"R0402\",\"\",\"\"\r\n",
         "", 0, writtenRows, ""},
        {"a line break typed into a cell",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
         "10K,1%,,R-0001,R0402,\"THIN\nFILM\",\r\n"
         "22K,5%,,R-0002,R0402,,S1\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,\r\n",
         "",
         2,
         {},
         "scrivix: " + table + ":2:27: a line break, which a line of a part table file cannot hold\n"},
        {"a part's cells cleared, a note left beside them",
         "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER,NOTE\r\n"
         "10K,1%,,R-0001,R0402,THIN FILM,,\r\n"
         ",,,,,,,obsolete\r\n"
         "4.7K,5%,pull-up,R-0003,R0402,,,\r\n",
         "",
         0,
         {writtenRows[0], {"", "", "", "", "", "", ""}, writtenRows[2]},
         "scrivix: warning: " + table + ":1:57: the job names no column \"NOTE\": its cells are not written\n" +
             "scrivix: warning: " + table +
             ":3: the part row's properties are all empty, and its column \"NOTE\", which no property reads, holds "
             "text: it is written as an empty part row\n"},
        {"saved as UTF-16",
         std::string("\xFF\xFEV\0A\0", 6),
         "",
         2,
         {},
         "scrivix: " + table + ":1:1: saved as UTF-16? A table is read as UTF-8\n"},
        {"saved in a Windows code page",
         readTable.substr(0, readTable.size() - 2) + "\xE9\r\n",
         "",
         2,
         {},
         "scrivix: " + table + ":4:31: not UTF-8 (a Windows code page?)\n"},
    };
}

}  // namespace

TEST(ToolSpreadsheetEdits, EachEditGivesTheFileOfTheTableOrOneLineNamingIt)
{
    // Made once and read once: the edits differ only in the table and the part's added keys, so
    // they all start from the same job.
    const std::string original = fileOf(writtenRows);
    TempDir dir;
    writeFile(dir.file("f.ptf"), original);
    ASSERT_EQ(ToolRun::of({"read", "f.ptf", "read"}, dir.path()).exitCode, 0);
    // Ties the constant to what the binary really writes. The edits are typed by hand from
    // readTable, so if this differed, they would be edits of a table that no user gets.
    ASSERT_EQ(readFile(dir.file("read/tables/1-RES.csv")), readTable);
    const std::string job = readFile(dir.file("read/job.json"));
    const std::string tableKey = "\"table\": ";
    // Without the key, find() below would return npos and insert() would throw std::out_of_range
    // instead of showing the job.
    ASSERT_NE(job.find(tableKey), std::string::npos) << job;
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(edit.what);
        TempDir folder;
        std::string edited = job;
        // The first match is the right one, as the file holds a single part. The keys land inside
        // that part's object, in front of "table".
        edited.insert(edited.find(tableKey), edit.partKeys);
        writeFile(folder.file("job.json"), edited);
        // The same layout as the folder that the read wrote, with the table in a subfolder beside
        // job.json.
        std::filesystem::create_directories(folder.file("tables"));
        writeFile(folder.file("tables/1-RES.csv"), edit.table);
        const ToolRun run = ToolRun::of({"run", "job.json"}, folder.path());
        EXPECT_EQ(run.exitCode, edit.exitCode);
        EXPECT_EQ(run.err, edit.errors);
        if (edit.exitCode == 0) {
            // Fatal, so a missing file ends the whole test here and the edits after this one do
            // not run.
            ASSERT_TRUE(fileExists(folder.file("f.ptf")));
            // The expected bytes come from a second run with the plain layout, so a lost, emptied
            // or moved part shows as a difference.
            EXPECT_EQ(readFile(folder.file("f.ptf")), fileOf(edit.rows));
        } else {
            // Nothing put an f.ptf in this folder, so one found here would have been written by
            // the run that reported the fault.
            EXPECT_FALSE(fileExists(folder.file("f.ptf")));
        }
    }
}

// The sorted table, written out: its rows in their new order, the optional key and its default
// where they were.
TEST(ToolSpreadsheetEdits, ASortedTableWritesItsRowsInTheirOrder)
{
    TempDir dir;
    writeFile(dir.file("f.ptf"), fileOf(writtenRows));
    ASSERT_EQ(ToolRun::of({"read", "f.ptf", "out"}, dir.path()).exitCode, 0);
    writeFile(dir.file("out/tables/1-RES.csv"), "VALUE,TOL,comment,PART_NUMBER,JEDEC_TYPE,DESCR,SUPPLIER\r\n"
                                                "4.7K,5%,pull-up,R-0003,R0402,,\r\n"
                                                "22K,5%,,R-0002,R0402,,S1\r\n"
                                                "10K,1%,,R-0001,R0402,THIN FILM,\r\n");
    // Run inside "out", the job writes out/f.ptf and leaves the f.ptf that was read, one folder
    // up, untouched.
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.file("out"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string rule = "{" + std::string(88, '=') + "}";
    // Each column is as wide as its widest text, heading included: 'TOL'(OPT='5%') and '5%'
    // (~pull-up) both take 15 characters, so a bare '5%' gets 11 blanks more before the two in
    // front of "=". Empty DESCR and SUPPLIER cells write nothing, which is why the 4.7K row ends
    // after its JEDEC_TYPE.
    EXPECT_EQ(readFile(dir.file("out/f.ptf")), "FILE_TYPE = MULTI_PHYS_TABLE;\n"
                                               "\n"
                                               "PART 'RES'\n"
                                               "CLASS = DISCRETE \n"
                                               "\n" +
                                                   rule +
                                                   "\n:'VALUE'  |'TOL'(OPT='5%')  = 'PART_NUMBER'    "
                                                   "|'JEDEC_TYPE'    ;\n" +
                                                   rule +
                                                   "\n"
                                                   " '4.7K'   |'5%' (~pull-up)  = 'R-0003'       |'R0402'       \n"
                                                   " '22K'    |'5%'             = 'R-0002'       |'R0402'       "
                                                   ": SUPPLIER = 'S1'\n"
                                                   " '10K'    |'1%'             = 'R-0001'       |'R0402'       "
                                                   ": DESCR = 'THIN FILM'\n"
                                                   "\n"
                                                   "END_PART\n"
                                                   "\n"
                                                   "END.\n"
                                                   "\n");
}
