/*
 * Compares pairs of part table files through `scrivix diff` and checks the exact text, the exit
 * code or both. Most tests take a JSON job, change a copy of it, write both jobs into a temporary
 * directory and diff the two files; a few edit the written text instead, for content that no job
 * can give. The output is compared as one text, so the order of the lines is part of what is
 * expected. Cells are addressed by fixed row and column numbers, so the tests depend on the layout
 * of the base jobs. The diffs run in process, except where ToolRun::of starts the command itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DiffRuns.h"
#include "ExitCodes.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

// Takes one cell out of each row, so the cells behind it move one place to the left. The caller
// must then renumber the part's column ranges: with column 3 gone, an injected column 4 becomes 3.
void eraseColumn(Json& rows, std::size_t column)
{
    for (Json& row : rows) {
        // Rows may be shorter than the table is wide, and erasing an array index past the end
        // throws; such a row has nothing to lose and stays as it is.
        if (column < row.size()) {
            row.erase(column);
        }
    }
}

// Puts cells[r] into row r, and an empty text where cells has run out, so the list needs to reach
// only to the last row with a text. Each row must already hold at least `column` cells, because
// the insert position is counted from its beginning. As with eraseColumn, the column ranges are
// left to the caller.
void insertColumn(Json& rows, std::size_t column, const std::vector<std::string>& cells)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].insert(rows[r].begin() + static_cast<std::ptrdiff_t>(column), r < cells.size() ? cells[r] : "");
    }
}

// One change and what the diff must print for it. The lines stand in the order of the output, and
// an empty list also means the exit code for equal files. `order` turns on --order, and `base`
// makes the older job afresh at each call, so no case sees the changes of another.
struct ChangeCase {
    const char* what;
    std::function<void(Json& job)> change;
    std::vector<std::string> lines;
    bool order = false;
    std::function<Json()> base = baseJob;
};

}  // namespace

// Each kind of change, made to the job, gives its line from the two files the jobs write.
TEST(ToolDiff, EachKindOfChangeGivesItsLine)
{
    // In these tables row 0 holds the property names, row 1 the defaults, row 2 an "O" for an
    // optional key, and the part rows start at row 3. Column 1 is the comment. In RES_0402 columns
    // 2 and 3 are keys, 4 and 5 injected, 6 and 7 additional; in DRV columns 2 and 3 are keys and
    // 4 is injected.
    const std::vector<ChangeCase> cases = {
        {"an injected value",
         [](Json& job) { table(job, 0)[4][4] = "R-0009"; },
         {"RES_0402: row 22K|5%: PART_NUMBER R-0002 -> R-0009"}},
        {"additional values set and cleared",
         [](Json& job) {
             // Row 3 takes up SUPPLIER just as row 4 drops it, so the property stays in use in the
             // part and no line says that it was removed. The later case that clears only row 4
             // does get that line.
             table(job, 0)[3][7] = "S7";
             table(job, 0)[4][7] = "";
         },
         {"RES_0402: row 10K|1%: SUPPLIER \"\" -> S7", "RES_0402: row 22K|5%: SUPPLIER S1 -> \"\""}},
        {"comments",
         [](Json& job) {
             table(job, 0)[3][1] = "new";
             table(job, 0)[5][1] = "pull-down";
         },
         {"RES_0402: row 10K|1%: comment \"\" -> new", "RES_0402: row 4.7K|5%: comment pull-up -> pull-down"}},
        {"a row added",
         [](Json& job) {
             // Index 5 lies between 22K and 4.7K. The row that is pushed down gives no line, and
             // the empty DESCR of the new row is left out of its list of values.
             table(job, 0).insert(table(job, 0).begin() + 5,
                                  Json::array({"", "", "47K", "1%", "R-0004", "R0603", "", "S2"}));
         },
         {"RES_0402: row 47K|1% added: PART_NUMBER R-0004, JEDEC_TYPE R0603, SUPPLIER S2"}},
        {"a row removed, and with it the only row that used DESCR",
         [](Json& job) { table(job, 0).erase(3); },
         {"RES_0402: additional DESCR removed",
          "RES_0402: row 10K|1% removed: PART_NUMBER R-0001, JEDEC_TYPE R0402, DESCR THIN FILM"}},
        {"a row with a comment removed",
         [](Json& job) { table(job, 0).erase(5); },
         {"RES_0402: row 4.7K|5% removed: comment pull-up, PART_NUMBER R-0003, JEDEC_TYPE R0402"}},
        {"a key text changed: another row",
         [](Json& job) { table(job, 0)[4][2] = "27K"; },
         {"RES_0402: row 22K|5% removed: PART_NUMBER R-0002, JEDEC_TYPE R0402, SUPPLIER S1",
          "RES_0402: row 27K|5% added: PART_NUMBER R-0002, JEDEC_TYPE R0402, SUPPLIER S1"}},
        {"global properties",
         [](Json& job) {
             // The whole list is replaced, so one edit covers the three outcomes: CLASS is in both
             // lists with another value, PINCOUNT only in the old one, MOUNT only in the new one.
             part(job, 0)["globalProperties"] =
                 Json::array({Json::array({"CLASS", "SMD"}), Json::array({"MOUNT", "SMT"})});
         },
         {"RES_0402: global CLASS: DISCRETE -> SMD", "RES_0402: global PINCOUNT removed: 2",
          "RES_0402: global MOUNT added: SMT"}},
        {"global properties where there were none",
         [](Json& job) {
             part(job, 1)["globalProperties"] = Json::array({Json::array({"CLASS", "IC"})});
         },
         {"DRV: global CLASS added: IC"}},
        {"key properties made optional and not",
         [](Json& job) {
             // Only the mark in row 2 goes; the default 5% stays in row 1 and gives no line of its
             // own.
             table(job, 0)[2][3] = "";
             // A default and its mark set together give one line, "made optional, default SMD",
             // not two.
             table(job, 1)[1][2] = "SMD";
             table(job, 1)[2][2] = "O";
             // A text other than "O" does not mark a key as optional: with "x" SPEED reads as not
             // optional.
             table(job, 1)[2][3] = "x";
         },
         {"RES_0402: key TOL made not optional", "DRV: key PACK made optional, default SMD",
          "DRV: key SPEED made not optional"}},
        {"a default", [](Json& job) { table(job, 0)[1][3] = "1%"; }, {"RES_0402: key TOL default: 5% -> 1%"}},
        {"a key property added",
         [](Json& job) {
             // GRADE takes column 4, so the key range grows to 2 to 4 and the injected column
             // moves to 5. Rows still pair by the keys that both files have: SOIC|FAST remains one
             // row whose GRADE changed from empty to A, rather than one row removed and another
             // added.
             insertColumn(table(job, 1), 4, {"GRADE", "", "", "A", "B"});
             part(job, 1)["keyColumns"] = {2, 4};
             part(job, 1)["injectedColumns"] = {5, 5};
         },
         {"DRV: key GRADE added", "DRV: row SOIC|FAST: GRADE \"\" -> A", "DRV: row QFN|SLOW: GRADE \"\" -> B"}},
        {"a key property removed",
         [](Json& job) {
             // The reverse of adding a key: only PACK is left in both files, so the rows are named
             // SOIC and QFN, and the lost SPEED text is shown as a value that became empty.
             eraseColumn(table(job, 1), 3);
             part(job, 1)["keyColumns"] = {2, 2};
             part(job, 1)["injectedColumns"] = {3, 3};
         },
         {"DRV: key SPEED removed: optional", "DRV: row SOIC: SPEED FAST -> \"\"", "DRV: row QFN: SPEED SLOW -> \"\""}},
        {"an injected property added, and an optional key property with a default",
         [](Json& job) {
             // The rear column goes in first, while 5 is still its place in the old numbering.
             // Inserting GRADE at 4 then pushes DATASHEET to 6, which is why the injected range
             // becomes 5 to 6.
             insertColumn(table(job, 1), 5, {"DATASHEET", "", "", "ds-11", ""});
             insertColumn(table(job, 1), 4, {"GRADE", "B", "O", "", "A"});
             part(job, 1)["keyColumns"] = {2, 4};
             part(job, 1)["injectedColumns"] = {5, 6};
         },
         {"DRV: key GRADE added: optional, default B", "DRV: injected DATASHEET added",
          "DRV: row SOIC|FAST: DATASHEET \"\" -> ds-11", "DRV: row QFN|SLOW: GRADE \"\" -> A"}},
        {"an injected property removed",
         [](Json& job) {
             // Both additional columns move down with the erased one, from 6 and 7 to 5 and 6.
             // Each row had a JEDEC_TYPE, so each gives a line beside the one for the property.
             eraseColumn(table(job, 0), 5);
             part(job, 0)["injectedColumns"] = {4, 4};
             part(job, 0)["additionalColumns"] = {5, 6};
         },
         {"RES_0402: injected JEDEC_TYPE removed", "RES_0402: row 10K|1%: JEDEC_TYPE R0402 -> \"\"",
          "RES_0402: row 22K|5%: JEDEC_TYPE R0402 -> \"\"", "RES_0402: row 4.7K|5%: JEDEC_TYPE R0402 -> \"\""}},
        {"an additional property renamed",
         [](Json& job) { table(job, 0)[0][6] = "NOTE"; },
         {"RES_0402: additional DESCR removed", "RES_0402: additional NOTE added",
          "RES_0402: row 10K|1%: NOTE \"\" -> THIN FILM", "RES_0402: row 10K|1%: DESCR THIN FILM -> \"\""}},
        {"an additional property that one row used dropped",
         [](Json& job) { table(job, 0)[4][7] = ""; },
         {"RES_0402: additional SUPPLIER removed", "RES_0402: row 22K|5%: SUPPLIER S1 -> \"\""}},
        {"parts added and removed",
         [](Json& job) {
             // Index 1 is DRV. CAP goes to the end of the list, and its default and mark rows may
             // be empty arrays because its key has neither.
             job["partTable"]["logicalParts"].erase(1);
             job["partTable"]["logicalParts"].push_back(Json::parse(
                 R"({"name": "CAP", "keyColumns": [2, 2], "table": [["", "", "VALUE"], [], [], ["", "", "1u"]]})"));
         },
         {"DRV: part removed", "CAP: part added"}},
        {"texts that would read otherwise are quoted",
         [](Json& job) {
             // Each text here would be misread if printed bare: one holds the arrow, one is empty,
             // one begins with a blank. An inner blank matters only in a row name: "1 K" is quoted
             // there, while THIN FILM as a value is not.
             table(job, 0)[3][6] = "a -> b";
             part(job, 0)["globalProperties"][0][1] = "";
             table(job, 0).push_back(Json::array({"", "", "1 K", "5%", " lead", "", "", ""}));
         },
         {"RES_0402: global CLASS: DISCRETE -> \"\"", "RES_0402: row 10K|1%: DESCR THIN FILM -> \"a -> b\"",
          "RES_0402: row \"1 K\"|5% added: PART_NUMBER \" lead\""}},
        {"rows that only moved count with --order",
         [](Json& job) { std::swap(table(job, 0)[3], table(job, 0)[4]); },
         {"RES_0402: row 22K|5% moved"},
         true},
        {"and without it not", [](Json& job) { std::swap(table(job, 0)[3], table(job, 0)[4]); }, {}},
        {"parts, global properties and header entries that moved",
         [](Json& job) {
             std::swap(job["partTable"]["logicalParts"][0], job["partTable"]["logicalParts"][1]);
             // Taken after the swap above, which has moved RES_0402 from index 0 to 1.
             Json& res = part(job, 1);
             std::swap(res["globalProperties"][0], res["globalProperties"][1]);
             // The columns are swapped in every row, names and defaults included, so each property
             // keeps its own texts. Keys are matched by name, not by place, so no row counts as
             // changed or moved.
             for (Json& row : res["table"]) {
                 std::swap(row[2], row[3]);
                 std::swap(row[4], row[5]);
             }
         },
         {"DRV: part moved", "RES_0402: global PINCOUNT moved", "RES_0402: key TOL moved",
          "RES_0402: injected JEDEC_TYPE moved"},
         true},
        {"additional pairs in another order are no change",
         [](Json& job) {
             // Names and values change places together, so a row lists the same pairs in another
             // order. Even with --order this gives no line.
             for (Json& row : table(job, 0)) {
                 std::swap(row[6], row[7]);
             }
         },
         {},
         true,
         [] {
             Json job = baseJob();
             // In baseJob no row has both additional values. Row 3 has DESCR only, so SUPPLIER is
             // set here to give it two pairs that can be reordered.
             table(job, 0)[3][7] = "S0";
             return job;
         }},
        {"default part blocks added and removed",
         [](Json& job) { job["partTable"]["defaultPartNames"][2][0] = "GHI"; },
         {"DEF: default part removed", "GHI: default part added"},
         false,
         defaultJob},
        {"the property template of default part blocks",
         [](Json& job) {
             // Both default part blocks draw on this one template, so three edits give six lines,
             // three for ABC and three for DEF. A value on CODE, which is a key, makes it optional
             // with that value as its default, while the same edit on KIND changes a global
             // property.
             Json& properties = job["templates"]["ZNT/Ptf/PtfProperty"];
             properties[0]["value"] = "MCU";
             properties[1]["value"] = "X";
             properties[3]["context"] = "7";
         },
         {"ABC: global KIND: IC -> MCU", "ABC: key CODE made optional, default X", "ABC: injected RATING removed",
          "DEF: global KIND: IC -> MCU", "DEF: key CODE made optional, default X", "DEF: injected RATING removed"},
         false,
         defaultJob},
    };
    for (const ChangeCase& c : cases) {
        TempDir dir;
        Json changed = c.base();
        c.change(changed);
        // base() is called a second time for the older file, since `changed` has already been
        // altered.
        const ToolRun diff = diffInProcess(written(dir, "old", c.base()), written(dir, "new", changed), c.order);
        EXPECT_EQ(diff.out, joined(c.lines)) << c.what;
        // The exit code follows from the lines: a case that expects none must end with kSame.
        EXPECT_EQ(diff.exitCode, c.lines.empty() ? ExitCodes::kSame : ExitCodes::kDiffer) << c.what;
        EXPECT_EQ(diff.err, "") << c.what;
    }
}

// Rows of equal keys pair in their order: the second keeps its number when only it changes, and
// when the first goes, the second pairs with it.
TEST(ToolDiff, RowsOfEqualKeysPairInTheirOrder)
{
    Json twice = baseJob();
    // Replaces the 22K row, so rows 3 and 4 now share the keys 10K|1% and differ in PART_NUMBER,
    // R-0001 and R-0005. The only SUPPLIER text goes with the old row.
    table(twice, 0)[4] = Json::array({"", "", "10K", "1%", "R-0005", "R0402", "", ""});
    struct Case {
        const char* what;
        std::function<void(Json& job)> change;
        std::vector<std::string> lines;
    };
    // Numbers count rows of equal keys from the top of each file. With the first row erased, the
    // R-0005 row becomes #1 of the new file and is compared with the old #1, R-0001. The old #2
    // then has no partner and is reported as removed, although its text is still there.
    const std::vector<Case> cases = {
        {"the second changed",
         [](Json& job) { table(job, 0)[4][4] = "R-0006"; },
         {"RES_0402: row 10K|1% #2: PART_NUMBER R-0005 -> R-0006"}},
        {"the first removed",
         [](Json& job) { table(job, 0).erase(3); },
         {"RES_0402: additional DESCR removed", "RES_0402: row 10K|1% #1: PART_NUMBER R-0001 -> R-0005",
          "RES_0402: row 10K|1% #1: DESCR THIN FILM -> \"\"",
          "RES_0402: row 10K|1% #2 removed: PART_NUMBER R-0005, JEDEC_TYPE R0402"}},
        {"a third added",
         [](Json& job) {
             table(job, 0).push_back(Json::array({"", "", "10K", "1%", "R-0007", "R0402", "", ""}));
         },
         {"RES_0402: row 10K|1% #3 added: PART_NUMBER R-0007, JEDEC_TYPE R0402"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Json changed = twice;
        c.change(changed);
        const ToolRun diff = diffInProcess(written(dir, "old", twice), written(dir, "new", changed));
        EXPECT_EQ(diff.out, joined(c.lines)) << c.what;
    }
    // Without key properties every row pairs by its place.
    Json keyless = Json::parse(R"({"partTable": {"file": "parts.ptf", "logicalParts": [{"name": "P",
        "injectedColumns": [2, 2], "table": [["", "", "PN"], [], [], ["", "", "A"], ["", "", "B"]]}]}})");
    Json changed = keyless;
    // Table row 4 is the second part row, hence "row #2" in the line, with no key texts to name it
    // by.
    table(changed, 0)[4][2] = "C";
    TempDir dir;
    EXPECT_EQ(diffInProcess(written(dir, "old", keyless), written(dir, "new", changed)).out, "P: row #2: PN B -> C\n");
}

// A line that the reader cannot split into a part row (a hand edit) is named by its text, and a
// part row beside it is compared as ever.
TEST(ToolDiff, ALineThatIsNoPartRowIsNamedByItsText)
{
    TempDir dir;
    const std::string older = written(dir, "old", baseJob());
    std::string text = readFile(older);
    // The row exactly as the writer pads it. If the widths or marks of the written file change,
    // this text has to follow.
    const std::string row = " '22K'    |'5%'             = 'R-0002'       |'R0402'       : SUPPLIER = 'S1'\n";
    // Stops the test with the whole file shown; otherwise the replace below would throw on a
    // position that was not found.
    ASSERT_NE(text.find(row), std::string::npos) << text;
    // Changes a value in the part row and adds the stray line directly after it, so the diff must
    // report both independently.
    text.replace(text.find(row), row.size(),
                 " '22K'    |'5%'             = 'R-0009'       |'R0402'       : SUPPLIER = 'S1'\n"
                 "something else entirely\n");
    writeFile(dir.file("edited.ptf"), text);
    const ToolRun diff = diffInProcess(older, dir.file("edited.ptf"));
    EXPECT_EQ(diff.out, "RES_0402: row 22K|5%: PART_NUMBER R-0002 -> R-0009\n"
                        "RES_0402: line something else entirely added\n");
    // With the files exchanged, the old and new values change places and the added line becomes a
    // removed one.
    EXPECT_EQ(diffInProcess(dir.file("edited.ptf"), older).out, "RES_0402: row 22K|5%: PART_NUMBER R-0009 -> R-0002\n"
                                                                "RES_0402: line something else entirely removed\n");
    EXPECT_NE(showInProcess(dir.file("edited.ptf")).find("\nsomething else entirely\n"), std::string::npos);
}

// The JSON lines hold the same changes, field by field.
TEST(ToolDiff, JsonLinesHoldTheSameChanges)
{
    TempDir dir;
    Json changed = baseJob();
    // Must come before the erase: after it the 22K row would be at index 3, and index 4 would be
    // the 4.7K row.
    table(changed, 0)[4][4] = "R-0009";
    table(changed, 0).erase(3);
    table(changed, 1)[1][2] = "SMD";
    table(changed, 1)[2][2] = "O";
    const ToolRun diff = diffInProcess(written(dir, "old", baseJob()), written(dir, "new", changed), false, true);
    EXPECT_EQ(diff.exitCode, ExitCodes::kDiffer);
    std::vector<Json> lines;
    std::istringstream text(diff.out);
    // Each line has to be a complete JSON value by itself; Json::parse throws on one that is not.
    for (std::string line; std::getline(text, line);) {
        lines.push_back(Json::parse(line));
    }
    // An assertion, not an expectation, because the checks below index the four lines directly.
    ASSERT_EQ(lines.size(), 4U) << diff.out;
    EXPECT_EQ(lines[0], Json::parse(R"({"part": "RES_0402", "defaultPart": false, "item": "additional",
        "change": "removed", "name": "DESCR"})"));
    // The occurrence is given even where the keys are unique, while the text form writes a number
    // such as #1 only for rows that share their keys.
    EXPECT_EQ(lines[1], Json::parse(R"({"part": "RES_0402", "defaultPart": false, "item": "row", "change": "removed",
        "row": ["10K", "1%"], "occurrence": 1, "values": [{"property": "PART_NUMBER", "value": "R-0001"},
        {"property": "JEDEC_TYPE", "value": "R0402"}, {"property": "DESCR", "value": "THIN FILM"}]})"));
    EXPECT_EQ(lines[2], Json::parse(R"({"part": "RES_0402", "defaultPart": false, "item": "row", "change": "changed",
        "row": ["22K", "5%"], "occurrence": 1, "property": "PART_NUMBER", "old": "R-0002", "new": "R-0009"})"));
    EXPECT_EQ(lines[3], Json::parse(R"({"part": "DRV", "defaultPart": false, "item": "key",
        "change": "made optional", "name": "PACK", "default": "SMD"})"));
}

// Padding is no change: a column made wider by a text that no line shows (a part row before the
// first one written, row 1 of an injected column) gives every line of the block other blanks.
TEST(ToolDiff, AWidenedColumnAloneIsNoChange)
{
    TempDir dir;
    Json wider = baseJob();
    // The row inserted at index 3 pushes the first real part row to 4. Starting there keeps the
    // long texts out of the file while they still widen their columns.
    part(wider, 0)["firstPartRow"] = 4;
    table(wider, 0).insert(table(wider, 0).begin() + 3,
                           Json::array({"", "a long comment", "a long value", "1%", "a long part number", "", "", ""}));
    table(wider, 1)[1][4] = "a long text in row 1";
    const std::string older = written(dir, "old", baseJob());
    const std::string newer = written(dir, "new", wider);
    // Makes sure that the padding really differs; with two equal files the test would prove
    // nothing.
    ASSERT_NE(readFile(older), readFile(newer));
    const ToolRun diff = ToolRun::of({"diff", older, newer}, dir.path());
    EXPECT_EQ(diff.exitCode, ExitCodes::kSame) << diff.err;
    EXPECT_EQ(diff.out, "");
    EXPECT_EQ(diff.err, "");
    EXPECT_EQ(showInProcess(older), showInProcess(newer));
}

// The same content written with other marks, and with CR LF line ends, holds the same.
TEST(ToolDiff, FilesOfOtherMarksOrLineEndsThatHoldTheSameAreTheSame)
{
    TempDir dir;
    Json marked = baseJob();
    // Other marks around and between the texts. Nothing tells the diff about them, so it has to
    // find them from the file itself.
    marked["globalData"] = {{"ZNT/Import/Csv/PtfSeparationChar", "\""}, {"ZNT/Import/Csv/PtfDelimiterChar", " ; "}};
    const std::string older = written(dir, "old", baseJob());
    const std::string newer = written(dir, "new", marked);
    // Confirms that the new marks reached the file, so that the comparison is not between two
    // files written alike.
    ASSERT_NE(readFile(newer).find("\"R-0002\""), std::string::npos);
    std::string crLf;
    for (const char c : readFile(older)) {
        crLf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    writeFile(dir.file("crlf.ptf"), crLf);
    for (const std::string& other : {newer, dir.file("crlf.ptf")}) {
        const ToolRun diff = diffInProcess(older, other);
        EXPECT_EQ(diff.exitCode, ExitCodes::kSame) << other << "\n" << diff.out << diff.err;
        EXPECT_EQ(diff.out, "") << other;
    }
}

// The command through the binary: changes on standard output, exit 1; a fault is one line on
// standard error, the older file's first, exit 2 and nothing on standard output.
TEST(ToolDiff, TheCommandLineAndItsExitCodes)
{
    TempDir dir;
    Json changed = baseJob();
    table(changed, 0)[4][4] = "R-0009";
    const std::string older = written(dir, "old", baseJob());
    const std::string newer = written(dir, "new", changed);
    writeFile(dir.file("not.ptf"), "FILE_TYPE = SINGLE;\n");
    const ToolRun differ = ToolRun::of({"diff", older, newer}, dir.path());
    EXPECT_EQ(differ.exitCode, ExitCodes::kDiffer);
    EXPECT_EQ(differ.out, "RES_0402: row 22K|5%: PART_NUMBER R-0002 -> R-0009\n");
    EXPECT_EQ(differ.err, "");
    const ToolRun same = ToolRun::of({"diff", older, older}, dir.path());
    EXPECT_EQ(same.exitCode, ExitCodes::kSame);
    EXPECT_EQ(same.out + same.err, "");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::string notPtf = "not a part table file: the first line is not \"FILE_TYPE = MULTI_PHYS_TABLE;\"";
    // The relative names are looked up in the temporary directory and repeated in the message as
    // they were given. In the third case both files are at fault and only the older one is named.
    const std::vector<Case> cases = {
        {{"diff", "missing.ptf", newer}, "scrivix: missing.ptf: cannot be read: No such file or directory"},
        {{"diff", older, "not.ptf"}, "scrivix: not.ptf:1:1: " + notPtf},
        {{"diff", "not.ptf", "missing.ptf"}, "scrivix: not.ptf:1:1: " + notPtf},
        {{"diff", older}, "scrivix: NEW is required"},
        {{"diff", "--separation", "", older, newer}, "scrivix: --separation: expected a text of one character or more"},
        {{"show", "not.ptf"}, "scrivix: not.ptf:1:1: " + notPtf},
    };
    for (const Case& c : cases) {
        const ToolRun fault = ToolRun::of(c.args, dir.path());
        EXPECT_EQ(fault.exitCode, ExitCodes::kFault) << c.line;
        // Compares all of standard error, so a second message or a usage text after the line would
        // fail the case.
        EXPECT_EQ(fault.err, c.line + "\n");
        EXPECT_EQ(fault.out, "") << c.line;
    }
    for (const char* command : {"diff", "show"}) {
        const ToolRun help = ToolRun::of({command, "--help"}, dir.path());
        EXPECT_EQ(help.exitCode, ExitCodes::kDone);
        EXPECT_NE(help.out.find("docs/diff.md"), std::string::npos) << help.out;
    }
}
