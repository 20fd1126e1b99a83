/*
 * Runs the tool on faulty job files in temporary folders and checks that each ends with the fault
 * exit code, one exact line of error text, no other output and no new file or folder. The small
 * builders wrap a fragment of JSON in a job that is otherwise complete, so that the place named in
 * the expected line follows from the builder used. badJobs() pairs such jobs with their lines and
 * with the CSV files they need, and inputsOf() derives from a pair what the folder must still hold
 * after the run. The parameterized test shares out the list by index, so the position of an entry
 * decides which piece runs it. Deep nesting has a test of its own, which builds its job text and
 * the expected pointer in loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

// A part table section that would create the folder "out" if it ran.
const std::string partTable =
    R"("partTable": {"file": "out/t.ptf", "logicalParts": [{"name": "P", "keyColumns": [2, 2], )"
    R"("table": [["", "", "K"], [], [], ["", "", "v"]]}]})";

// The part table comes first and could be written, so a fault in what follows also shows that the
// tool writes no section before it has checked the others. The argument is one or more JSON
// members without outer braces, such as "entity": {}. It must not be empty, since the comma before
// it would then make the job a syntax error. Passing partTable itself gives the key twice, which
// is how the duplicate section is made.
std::string withPartTable(const std::string& more) { return "{" + partTable + ", " + more + "}"; }

// Puts the fields into the only logical part, so their faults are placed under
// /partTable/logicalParts/0. It builds its own section instead of calling withPartTable, which
// would give the job two partTable keys and so a duplicate key fault in place of the wanted one.
std::string partWith(const std::string& fields)
{
    // The fields follow a comma after the name, so they must hold at least one member. The closing
    // text ends, in this order, the part, the list of parts, the section and the job.
    return R"({"partTable": {"file": "out/t.ptf", "logicalParts": [{"name": "P", )" + fields + "}]}}";
}

// Puts the fields into the first member of the first port of the first cell, so a fault in them is
// placed under /entity/cells/0/ports/0/members/0. For example, "associated": -1 is reported at
// that path followed by /associated.
std::string memberWith(const std::string& fields)
{
    // The closing text ends the member, port and cell, each with its list, and then the entity
    // section. The brace of the job itself comes from withPartTable, so one more here would turn
    // every such job into a syntax error.
    return withPartTable(R"("entity": {"file": "out/e.v", "cells": [{"name": "C", "ports": [{"name": "A", )"
                         R"("members": [{)" +
                         fields + "}]}]}]}");
}

// An entity section of these cells, beside the part table section.
std::string cellsWith(const std::string& cells)
{
    // The cells are whole JSON objects joined by commas, and their index in the expected pointer
    // counts from 0. With the two cells buf8 and BUF8 the second one is at fault, so the line
    // names /entity/cells/1/name.
    return withPartTable(R"("entity": {"file": "out/e.v", "cells": [)" + cells + "]}");
}

// One sized cell with these ports.
std::string portsWith(const std::string& ports)
{
    // Only the list of ports and the cell are closed here, as cellsWith closes the rest. The ports
    // are whole objects joined by commas, and the third of them would be /entity/cells/0/ports/2
    // in a message.
    return cellsWith(R"({"name": "C", "sizedEntity": true, "ports": [)" + ports + "]}");
}

// One faulty job with all that a run of it needs and must give. The entries of badJobs() fill it
// by position, so a change in the order of the fields means a change in every entry.
struct BadJob {
    // Shown when a check fails. Many jobs run inside one test, so this text is what tells them
    // apart. It is a bare pointer, which suits the string literals used here, as they live as long
    // as the program.
    const char* what;
    // The bytes of job.json as they are written, which need not be JSON or even UTF-8. One entry
    // ends in the middle of an object, and another holds a lone lead byte of a UTF-8 sequence.
    std::string job;
    // Maps a path below the job's folder to the content of that file, and is empty when the job
    // reads no file. Paths use "/" and at most one folder, since only the part before the first
    // "/" is created. This holds even where the job itself spells the path with a backslash.
    // Content with a NUL needs a string built with its length, as a plain literal would end at the
    // NUL.
    std::map<std::string, std::string> csvFiles;
    // The whole expected error text without its final line feed, which the test adds. A line break
    // that belongs to a key therefore has to stand here in escaped form, as in /entity/a\\nb.
    std::string line;
};

// The problem of a Verilog mode that is no port direction.
const std::string notAMode = R"(expected "input", "output" or "inout" in any case, or "")";

// Builds the list anew on each call. The expected lines are compared in full, so a change to the
// wording of a message in the tool has to be made here too. Bounds are tested one step outside the
// limit: the column range [5, 1029] covers 1029 - 5 + 1 = 1025 columns where 1024 are allowed, and
// the integers 2147483648 and -2147483649 lie just outside 32 bits.
std::vector<BadJob> badJobs()
{
    // Columns in the expected lines count from 1, in characters and without the byte-order mark:
    // after k, é and a comma the bad byte is at column 4, though é takes two bytes. A lone CR ends
    // a line, and so does a break inside quotes. In pointers "~" becomes ~0 and "/" becomes ~1, so
    // a/b~c reads a~1b~0c. Names clash once turned into Verilog names: letters become capitals, a
    // final * becomes _N, a blank becomes _, and each byte of a UTF-8 letter becomes _, so Ω and é
    // both give __.
    return {
        {"not JSON",
         "{\"partTable\": {\"file\": \"out/t.ptf\",\n  ",
         {},
         "scrivix: job.json:2:3: not JSON: syntax error while parsing object key - unexpected end of input; "
         "expected string literal"},
        {"trailing text",
         withPartTable("\"entity\": {}") + " x",
         {},
         "scrivix: job.json:1:" + std::to_string(withPartTable("\"entity\": {}").size() + 2) +
             ": not JSON: syntax error while parsing value - invalid literal"},
        {"not JSON after a byte-order mark",
         "\xEF\xBB\xBF{\"entity\": x}",
         {},
         "scrivix: job.json:1:12: not JSON: syntax error while parsing value - invalid literal"},
        {"not an object", "[]", {}, "scrivix: job.json: expected an object"},
        {"wrong type",
         withPartTable(R"("entity": {"file": "out/e.v", "overwrite": "yes"})"),
         {},
         "scrivix: /entity/overwrite: expected true or false"},
        {"null where a string belongs",
         withPartTable(R"("entity": {"cells": [{"name": null}]})"),
         {},
         "scrivix: /entity/cells/0/name: expected a string"},
        {"unknown key",
         withPartTable(R"("importProfile": {"file": "out/p.txt", "textQualifer": "'"})"),
         {},
         "scrivix: /importProfile/textQualifer: unknown key"},
        {"unknown key holding a line break",
         withPartTable(R"("entity": {"a\nb": 1})"),
         {},
         "scrivix: /entity/a\\nb: unknown key"},
        {"unknown section", withPartTable(R"("entities": {})"), {}, "scrivix: /entities: unknown key"},
        {"duplicate key",
         withPartTable(R"("entity": {"file": "out/e.v", "file": "out/f.v"})"),
         {},
         "scrivix: /entity/file: duplicate key"},
        {"duplicate section", withPartTable(partTable), {}, "scrivix: /partTable: duplicate key"},
        {"key escaped in the pointer",
         withPartTable(R"("globalData": {"a/b~c": 1})"),
         {},
         "scrivix: /globalData/a~1b~0c: expected a string"},
        {"NUL in a string",
         withPartTable(R"("entity": {"cells": [{"name": "C\u0000D"}]})"),
         {},
         "scrivix: /entity/cells/0/name: NUL character in a string"},
        {"NUL in a key",
         withPartTable(R"("globalData": {"A\u0000": "x"})"),
         {},
         "scrivix: /globalData: NUL character in a key"},
        {"invalid UTF-8",
         "{\n  \"globalData\": {\"K\": \"caf\xC3\"}, " + partTable + "}",
         {},
         "scrivix: job.json:2:27: invalid UTF-8"},
        {"3.0 as an integer",
         partWith(R"("firstPartRow": 3.0, "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/firstPartRow: expected an integer"},
        {"integer above the 32-bit range",
         memberWith(R"("associated": 2147483648)"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/associated: integer out of the 32-bit range"},
        {"integer below the 32-bit range",
         withPartTable(R"("entity": {"cells": [{"name": "C", "ports": )"
                       R"([{"name": "A", "lsb": -2147483649}]}]})"),
         {},
         "scrivix: /entity/cells/0/ports/0/lsb: integer out of the 32-bit range"},
        {"integer beyond 64 bits",
         withPartTable(R"("entity": {"cells": [{"name": "C", "ports": )"
                       R"([{"name": "A", "msb": 123456789012345678901234}]}]})"),
         {},
         "scrivix: /entity/cells/0/ports/0/msb: integer out of the 32-bit range"},
        {"number beyond floating point",
         R"({"entity": {"cells": [{"name": "C", "ports": [{"name": "A", "msb": 1e400}]}]}})",
         {},
         "scrivix: job.json:1:72: not JSON: number overflow parsing '1e400'"},
        {"negative count of associated ports",
         memberWith(R"("associated": -1)"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/associated: expected a count of 0 or more"},
        {"bad direction word",
         memberWith(R"("direction": "Input")"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/direction: expected \"input\", \"output\" or \"inout\""},
        {"ports clk and CLK",
         portsWith(R"({"name": "clk"}, {"name": "CLK"})"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: port \"clk\" already has the Verilog name CLK"},
        {"ports RST* and RST_N",
         portsWith(R"({"name": "RST*"}, {"name": "RST_N"})"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: port \"RST*\" already has the Verilog name RST_N"},
        {"ports A B and A_B, escaped and plain",
         portsWith(R"({"name": "A B"}, {"name": "A_B"})"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: port \"A B\" already has the Verilog name A_B"},
        {"ports of two UTF-8 letters",
         portsWith("{\"name\": \"\xCE\xA9\"}, {\"name\": \"\xC3\xA9\"}"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: port \"\xCE\xA9\" already has the Verilog name __"},
        {"ports that take no part in the module",
         portsWith(R"({"name": "q", "members": [{"associated": 0}]}, {"name": "Q", "members": [{"qualifiers": []}]})"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: port \"q\" already has the Verilog name Q"},
        {"port named again after others",
         portsWith(R"({"name": "X"}, {"name": "en*"}, {"name": "Y"}, {"name": "En_n"})"),
         {},
         "scrivix: /entity/cells/0/ports/3/name: port \"en*\" already has the Verilog name EN_N"},
        {"port named again in the second cell",
         cellsWith(R"({"name": "A", "ports": [{"name": "d"}]}, )"
                   R"({"name": "B", "ports": [{"name": "d"}, {"name": "D"}]})"),
         {},
         "scrivix: /entity/cells/1/ports/1/name: port \"d\" already has the Verilog name D"},
        {"cells buf8 and BUF8",
         cellsWith(R"({"name": "buf8"}, {"name": "BUF8"})"),
         {},
         "scrivix: /entity/cells/1/name: cell \"buf8\" already has the Verilog name BUF8"},
        {"cells A B and A_B, escaped and plain",
         cellsWith(R"({"name": "x"}, {"name": "A B"}, {"name": "a_b"})"),
         {},
         "scrivix: /entity/cells/2/name: cell \"A B\" already has the Verilog name A_B"},
        {"empty cell name",
         cellsWith(R"({"name": "A"}, {"name": "", "ports": [{"name": "D"}]})"),
         {},
         "scrivix: /entity/cells/1/name: expected a name, not an empty string"},
        {"empty port name",
         portsWith(R"({"name": "D"}, {"name": ""})"),
         {},
         "scrivix: /entity/cells/0/ports/1/name: expected a name, not an empty string"},
        {"port name with a grave accent",
         portsWith(R"({"name": "A`B"})"),
         {},
         "scrivix: /entity/cells/0/ports/0/name: a name cannot hold \"`\": Verilog reads it as a compiler "
         "directive"},
        {"cell name with a grave accent",
         cellsWith(R"({"name": "`top"})"),
         {},
         "scrivix: /entity/cells/0/name: a name cannot hold \"`\": Verilog reads it as a compiler directive"},
        {"mode of a blank",
         memberWith(R"("vlogMode": " ")"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/vlogMode: " + notAMode},
        {"mode wire",
         memberWith(R"("vlogMode": "wire")"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/vlogMode: " + notAMode},
        {"mode of a UTF-8 word",
         memberWith("\"vlogMode\": \"\xCE\xA9mode\""),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/vlogMode: " + notAMode},
        {"mode with a blank",
         memberWith(R"("vlogMode": "Input ")"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/vlogMode: " + notAMode},
        {"mode of a member the writer does not read",
         portsWith(R"({"name": "Q", "members": [{"vlogMode": "OUTPUT"}, {"vlogMode": "wire"}]})"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/1/vlogMode: " + notAMode},
        {"qualifier not a bool",
         memberWith(R"("qualifiers": [true, 1])"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/qualifiers/1: expected true or false"},
        {"column range of one integer",
         partWith(R"("keyColumns": [2], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns: expected [START, END] with two integers, or null"},
        {"column range of a string",
         partWith(R"("injectedColumns": "4-5", "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/injectedColumns: expected [START, END] with two integers, or null"},
        {"column range holding a text",
         partWith(R"("additionalColumns": [6, "7"], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/additionalColumns/1: expected an integer"},
        {"column range of three integers",
         partWith(R"("keyColumns": [1, 2, 3], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns: expected [START, END] with two integers, or null"},
        {"column range as an object",
         partWith(R"("keyColumns": {"start": 1, "end": 2}, "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns: expected [START, END] with two integers, or null"},
        {"column range of fractions",
         partWith(R"("keyColumns": [1.5, 2], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns/0: expected an integer"},
        {"column range with a null bound",
         partWith(R"("injectedColumns": [4, null], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/injectedColumns/1: expected an integer"},
        {"column range of two bools",
         partWith(R"("additionalColumns": [true, false], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/additionalColumns/0: expected an integer"},
        {"column range of the whole int",
         partWith(R"("keyColumns": [0, 2147483647], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns: a column range covers at most 1024 columns"},
        {"column range of every negative column",
         partWith(R"("injectedColumns": [-2147483648, -1], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/injectedColumns: a column range covers at most 1024 columns"},
        {"column range one column too wide",
         partWith(R"("additionalColumns": [5, 1029], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/additionalColumns: a column range covers at most 1024 columns"},
        {"associated count above 1024",
         memberWith(R"("associated": 1025)"),
         {},
         "scrivix: /entity/cells/0/ports/0/members/0/associated: expected a count of at most 1024"},
        {"section of the wrong type", R"({"partTable": []})", {}, "scrivix: /partTable: expected an object"},
        {"logical parts as a string",
         R"({"partTable": {"file": "out/t.ptf", "logicalParts": "P"}})",
         {},
         "scrivix: /partTable/logicalParts: expected a list"},
        {"table row not a list",
         partWith(R"("table": ["a"])"),
         {},
         "scrivix: /partTable/logicalParts/0/table/0: expected a list"},
        {"first part row as a string",
         partWith(R"("firstPartRow": "3", "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/firstPartRow: expected an integer"},
        {"unknown key of a logical part",
         partWith(R"("colour": "red", "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/colour: unknown key"},
        {"unknown key of a template property",
         withPartTable(R"("templates": {"ZNT/Ptf/PtfProperty": [{"name": "A", "kind": "x"}]})"),
         {},
         "scrivix: /templates/ZNT~1Ptf~1PtfProperty/0/kind: unknown key"},
        {"NUL in a template value",
         withPartTable(R"("templates": {"ZNT/Ptf/PtfProperty": [{"name": "A", "value": "x\u0000"}]})"),
         {},
         "scrivix: /templates/ZNT~1Ptf~1PtfProperty/0/value: NUL character in a string"},
        {"NUL in a global value",
         withPartTable(R"("globalData": {"K": "v\u0000"})"),
         {},
         "scrivix: /globalData/K: NUL character in a string"},
        {"NUL in a CSV path",
         partWith(R"("table": "t\u0000.csv")"),
         {},
         "scrivix: /partTable/logicalParts/0/table: NUL character in a string"},
        {"CSV path naming a folder",
         partWith(R"("table": "sub")"),
         {{"sub/x.csv", "a\n"}},
         "scrivix: /partTable/logicalParts/0/table: cannot read \"sub\": Is a directory"},
        {"CSV with invalid UTF-8 after a quoted line break",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "\"x\ny\",z\nok,\xFF\n"}},
         "scrivix: t.csv:3:4: not UTF-8 (a Windows code page?)"},
        {"CSV ending inside a quoted field",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "a,\"b\nc,d"}},
         "scrivix: t.csv:1:3: a quoted field is not closed"},
        {"missing table",
         partWith(R"("file": "out/p.ptf")"),
         {},
         "scrivix: /partTable/logicalParts/0: missing \"table\""},
        {"table cell not a string",
         partWith(R"("table": [["", "", 5]])"),
         {},
         "scrivix: /partTable/logicalParts/0/table/0/2: expected a string"},
        {"global property not a pair",
         partWith(R"("globalProperties": [["CLASS"]], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/globalProperties/0: expected [NAME, VALUE] with two strings"},
        {"two bare default names",
         R"({"partTable": {"file": "out/t.ptf", "defaultPartNames": ["A", "B"]}})",
         {},
         "scrivix: /partTable/defaultPartNames/0: expected a row of strings: two or more names come as a "
         "heading row and rows"},
        {"a heading row alone",
         R"({"partTable": {"file": "out/t.ptf", "defaultPartNames": [["NAME"]]}})",
         {},
         "scrivix: /partTable/defaultPartNames: a heading row alone names no part: give one name, or a heading "
         "row and rows"},
        {"a row without its name",
         R"({"partTable": {"file": "out/t.ptf", "defaultPartNames": [["NAME"], []]}})",
         {},
         "scrivix: /partTable/defaultPartNames/1: a row of names needs the part name as its first string"},
        {"missing profile file",
         withPartTable(R"("importProfile": {"overwrite": true})"),
         {},
         "scrivix: /importProfile: missing \"file\""},
        {"empty output path",
         withPartTable(R"("entity": {"file": ""})"),
         {},
         "scrivix: /entity/file: expected a file path, not an empty string"},
        {"empty template node name",
         withPartTable(R"("templates": {"ZNT//PtfProperty": []})"),
         {},
         "scrivix: /templates/ZNT~1~1PtfProperty: a template path is node names joined by \"/\", none of them "
         "empty"},
        {"template path ending in a slash",
         withPartTable(R"("templates": {"ZNT/Ptf/": []})"),
         {},
         "scrivix: /templates/ZNT~1Ptf~1: a template path is node names joined by \"/\", none of them empty"},
        {"template path starting with a slash",
         withPartTable(R"("templates": {"/ZNT": []})"),
         {},
         "scrivix: /templates/~1ZNT: a template path is node names joined by \"/\", none of them empty"},
        {"missing CSV file",
         partWith(R"("table": "absent.csv")"),
         {},
         "scrivix: /partTable/logicalParts/0/table: cannot read \"absent.csv\": No such file or directory"},
        {"CSV with an unterminated quote",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "a,b\r\nc,\"d\ne\n"}},
         "scrivix: t.csv:2:3: a quoted field is not closed"},
        {"CSV with a quote inside an unquoted field",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "\"x\ny\",z\nab,c\"d\n"}},
         "scrivix: t.csv:3:5: a quote inside an unquoted field"},
        {"CSV with text after a closing quote",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "a,\"b\" ,c\n"}},
         "scrivix: t.csv:1:6: a quoted field must end at a comma or a line end"},
        {"CSV with invalid UTF-8",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "\xEF\xBB\xBFk\xC3\xA9,\xC3(\n"}},
         "scrivix: t.csv:1:4: not UTF-8 (a Windows code page?)"},
        {"CSV with a NUL byte",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", std::string("a\rb,c\0d\n", 8)}},
         "scrivix: t.csv:2:4: NUL character"},
        {"CSV quoted field right after the byte-order mark",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", "\xEF\xBB\xBF\"a\"b\n"}},
         "scrivix: t.csv:1:4: a quoted field must end at a comma or a line end"},
        // What no line of a file the writers write can hold.
        {"a line break in a part name",
         R"({"partTable": {"file": "out/t.ptf", "logicalParts": [{"name": "P\nPART 'Q'", "table": []}]}})",
         {},
         "scrivix: /partTable/logicalParts/0/name: a line break, which a line of a part table file cannot hold"},
        {"a control character in a global property",
         partWith(R"("globalProperties": [["A", "x\u001b"]], "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/globalProperties/0/1: the control character U+001B, which a line of a "
         "part table file cannot hold"},
        {"a line break in a cell of a table in the job",
         partWith(R"("keyColumns": [2, 2], "table": [["", "", "K"], [], [], ["", "a\r", "v"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/table/3/1: a line break, which a line of a part table file cannot hold"},
        {"a line break in a quoted CSV cell",
         partWith(R"("keyColumns": [2, 2], "additionalColumns": [3, 3], "table": "t.csv")"),
         {{"t.csv", ",,K,NOTE\r\n\r\n\r\n,,v,\"two\r\nlines\"\r\n"}},
         "scrivix: t.csv:4:9: a line break, which a line of a part table file cannot hold"},
        {"a form feed in an unquoted CSV name",
         partWith(R"("keyColumns": [2, 2], "table": "t.csv")"),
         {{"t.csv", ",,K\f\n"}},
         "scrivix: t.csv:1:4: the control character U+000C, which a line of a part table "
         "file cannot hold"},
        {"a line break in the separation character",
         withPartTable(R"("globalData": {"ZNT/Import/Csv/PtfSeparationChar": "'\n"})"),
         {},
         "scrivix: /globalData/ZNT~1Import~1Csv~1PtfSeparationChar: a line break, which a line of a part table file "
         "cannot hold"},
        {"a line break in a property of the template",
         withPartTable(R"("templates": {"ZNT/Ptf/PtfProperty": [{"name": "A", "value": "1\n2", "context": "1"}]})"),
         {},
         "scrivix: /templates/ZNT~1Ptf~1PtfProperty/0/value: a line break, which a line of a part table file cannot "
         "hold"},
        {"a line break in a default part name",
         R"({"partTable": {"file": "out/d.ptf", "defaultPartNames": [["NAME"], ["A\nB"]]}})",
         {},
         "scrivix: /partTable/defaultPartNames/1/0: a line break, which a line of a part table file cannot hold"},
        {"a line break in a profile value",
         withPartTable(R"("importProfile": {"file": "out/p.txt", "startRowNumber": "2\nEvil,1"})"),
         {},
         "scrivix: /importProfile/startRowNumber: a line break, which a line of an import profile cannot hold"},
        {"a line break in a column translation",
         withPartTable(R"("importProfile": {"file": "out/p.txt", "colTranslations": [["Pin\r", "Number"]]})"),
         {},
         "scrivix: /importProfile/colTranslations/0/0: a line break, which a line of an import profile cannot hold"},
        {"a line break in a cell name",
         cellsWith(R"({"name": "C\nD"})"),
         {},
         "scrivix: /entity/cells/0/name: a line break, which a line of a Verilog file cannot hold"},
        {"a control character in a port name",
         portsWith(R"({"name": "A\u0007"})"),
         {},
         "scrivix: /entity/cells/0/ports/0/name: the control character U+0007, which a line of a Verilog file "
         "cannot hold"},
        // Tables whose first row names their columns.
        {"a named table without a column the job names",
         partWith(R"("keyProperties": ["K", "L"], "table": [["K"], ["v"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyProperties/1: the first row of /partTable/logicalParts/0/table "
         "names no column \"L\""},
        {"a column named twice in the job",
         partWith(R"("keyProperties": ["K"], "additionalProperties": ["K"], "table": [["K"], ["v"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/additionalProperties/0: the column \"K\" is named already, at "
         "/partTable/logicalParts/0/keyProperties/0"},
        {"two columns of a name the job gives",
         partWith(R"("keyProperties": ["K"], "table": "t.csv")"),
         {{"t.csv", "K,X,K\r\nv,,w\r\n"}},
         "scrivix: t.csv:1:5: a second column \"K\" (the first is column 1): the job names it, and a name stands "
         "for one column"},
        {"an empty column name",
         partWith(R"("commentColumn": "", "table": [["c"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/commentColumn: expected the name of a column, not an empty string"},
        {"a named table with a first part row",
         partWith(R"("keyProperties": ["K"], "firstPartRow": 3, "table": [["K"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/firstPartRow: a table whose first row names its columns takes no "
         "firstPartRow: its part rows are its further rows, its properties named in keyProperties, "
         "injectedProperties and additionalProperties"},
        {"a named table with a range of its columns",
         partWith(R"("keyColumns": [0, 1], "commentColumn": "c", "table": [["c"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyColumns: in a table whose first row names its columns, keyColumns "
         "is a range wholly in negative columns, which the writer reads as empty; the columns of the table are "
         "named in keyProperties"},
        {"a mark that makes no key optional",
         partWith(R"("keyProperties": [{"column": "K", "mark": "yes"}], "table": [["K"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyProperties/0/mark: expected \"O\" or \"o\", the mark that makes a "
         "key property optional"},
        {"a default without a mark",
         partWith(R"("keyProperties": [{"column": "K", "default": "5%"}], "table": [["K"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyProperties/0/default: a default belongs to an optional key "
         "property: give its \"mark\" too"},
        {"the last key column narrower than a filler row measures",
         partWith(R"("keyProperties": ["J", {"column": "K", "width": 5}], "table": [["J", "K"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/keyProperties/1/width: expected a width of 6 to 65536: the last key "
         "column measures the marks of the comment too"},
        {"a width beyond a job's",
         partWith(R"("injectedProperties": [{"column": "I", "width": 65537}], "table": [["I"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/injectedProperties/0/width: expected a width of 3 to 65536"},
        {"a name with a line break",
         partWith(R"("additionalProperties": [{"column": "A", "name": "A\nB"}], "table": [["A"]])"),
         {},
         "scrivix: /partTable/logicalParts/0/additionalProperties/0/name: a line break, which a line of a part "
         "table file cannot hold"},
        {"a separator that no CSV reads",
         partWith(R"("tableSeparator": "|", "table": "t.csv")"),
         {{"t.csv", "a\n"}},
         "scrivix: /partTable/logicalParts/0/tableSeparator: expected \",\", \";\" or \"\\t\", the separator of the "
         "fields of a CSV table"},
        {"a separator of a table in the job",
         partWith(R"("tableSeparator": ";", "table": [])"),
         {},
         "scrivix: /partTable/logicalParts/0/tableSeparator: a separator belongs to a table in a CSV file"},
        // What a spreadsheet saves, in a table of the plain layout.
        {"a CSV table saved with \";\"",
         partWith(R"("keyColumns": [2, 2], "table": "t.csv")"),
         {{"t.csv", ";;K\r\n\r\n\r\n;;v\r\n"}},
         "scrivix: t.csv:1: fields separated by ';'? The table holds no \",\", and \";\" between its texts: "
         "\"tableSeparator\": \";\" in the job reads it so"},
        {"a CSV table saved with tabs",
         partWith(R"("keyColumns": [2, 2], "table": "t.csv")"),
         {{"t.csv", "\t\tK\r\n\r\n\r\n\t\tv\r\n"}},
         "scrivix: t.csv:1: fields separated by tabs? The table holds no \",\", and tabs between its texts: "
         "\"tableSeparator\": \"\\t\" in the job reads it so"},
        {"a CSV table saved as UTF-16 without a byte-order mark",
         partWith(R"("table": "t.csv")"),
         {{"t.csv", std::string(",\0,\0K\0", 6)}},
         "scrivix: t.csv:1:1: saved as UTF-16? A table is read as UTF-8"},
        {"CSV path with backslashes",
         partWith(R"("table": "sub\\t.csv")"),
         {{"sub/t.csv", "a,\"b\n"}},
         "scrivix: sub/t.csv:1:3: a quoted field is not closed"},
    };
}

// Lists what the folder holds before the run, which is also all it may hold afterwards. A folder
// "out" left by the tool is missing from this list and so makes the comparison fail. For a job
// with the file sub/t.csv the result is job.json, sub, sub/t.csv.
std::vector<std::string> inputsOf(const BadJob& bad)
{
    // Every job has this file, whatever else it needs, so the list is never empty.
    std::vector<std::string> inputs = {"job.json"};
    for (const auto& [name, content] : bad.csvFiles) {
        // A file in a folder adds two entries, the folder and the file, because the listing it is
        // compared with names folders as well. The folder is added once for each file in it, so an
        // entry of badJobs() should put no more than one file into a folder.
        if (name.find('/') != std::string::npos) {
            inputs.push_back(name.substr(0, name.find('/')));
        }
        inputs.push_back(name);
    }
    // Vectors are compared element by element, so the order matters. The job comes first in the
    // list as built, but a path such as a.csv would have to stand before it.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// The faulty jobs are run in this many pieces, each a test of its own, which can run side by side.
constexpr std::size_t pieces = 4;

}  // namespace

// Each piece runs every pieces-th faulty job.
class EachFault : public ::testing::TestWithParam<std::size_t> {};

// Piece p takes the jobs p, p + 4, p + 8 and so on, so the job at index i belongs to piece i % 4.
// Each job is thus run exactly once over the four pieces, whatever the length of the list.
// Inserting an entry shifts the later ones to other pieces, which is harmless because no job
// depends on another.
TEST_P(EachFault, IsOneLineAndWritesNothing)
{
    // Each piece builds the full list for itself and shares nothing with the others, so the pieces
    // can run at the same time. The list has to outlive the loop, which holds references into it.
    const std::vector<BadJob> jobs = badJobs();
    // Starting at the parameter and stepping by the number of pieces is what keeps the pieces from
    // overlapping. A list shorter than the parameter simply gives a piece with nothing to do.
    for (std::size_t i = GetParam(); i < jobs.size(); i += pieces) {
        const BadJob& bad = jobs[i];
        // A new folder for each job, made inside the loop. With a shared one, the CSV files of an
        // earlier job would show up in the listing of a later one, and the job that needs its
        // table to be absent could find one.
        TempDir dir;
        writeFile(dir.file("job.json"), bad.job);
        for (const auto& [name, content] : bad.csvFiles) {
            if (name.find('/') != std::string::npos) {
                // The folder has to exist before the file in it is written. For the job whose
                // table is the path "sub", the folder is the point of the entry, and the file
                // x.csv is there only to bring it into being.
                std::filesystem::create_directories(dir.file(name.substr(0, name.find('/'))));
            }
            writeFile(dir.file(name), content);
        }
        // The job is named by a relative path and run from its own folder. The messages then say
        // job.json or t.csv without the path of the temporary folder, which differs between runs
        // and could not be part of a fixed expected line.
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
        // These checks use EXPECT and not ASSERT, so after a mismatch the other checks of this job
        // and the remaining jobs of the piece still run.
        EXPECT_EQ(run.exitCode, ExitCodes::kFault) << bad.what;
        // Equality with the whole text, not a search in it, so a second message, a warning or a
        // missing line end fails as well.
        EXPECT_EQ(run.err, bad.line + "\n") << bad.what;
        EXPECT_EQ(run.out, "") << bad.what;
        // Compares names, not contents. It catches an output file, a folder made for one, and any
        // temporary file left behind, and it also fails if an input is gone.
        EXPECT_EQ(FolderContents::of(dir.path()), inputsOf(bad)) << bad.what;
    }
}

// The end of the range is not included, so the parameters are 0, 1, 2 and 3. The start is written
// as a size_t because both ends must have the same type, and a plain 0 would be an int. A change
// of the constant is enough to get more or fewer pieces, as the loop steps by it too.
INSTANTIATE_TEST_SUITE_P(ToolJobErrors, EachFault, ::testing::Range(std::size_t{0}, pieces));

// Lists nested in each other are put where the job has its global data. The job's own object is
// level 1 and the outermost list is level 2, so the list reached by k steps of "/0" is at level k
// + 2. The limit is 64, and the first list past it is the one at level 65, 63 steps down.
TEST(ToolJobErrors, NestingIsLimited)
{
    std::string deep;
    std::string pointer = "/globalData";
    // Any count from 64 upwards goes past the limit, since list number n is at level n + 1. With
    // 70 lists the innermost is at level 71, well beyond the level at which the fault is expected.
    for (int level = 0; level < 70; ++level) {
        deep += "[";
    }
    // Must run as often as the loop before it, so that the brackets balance and the text stays
    // valid JSON. The nesting is then not mixed up with a syntax error.
    for (int level = 0; level < 70; ++level) {
        deep += "]";
    }
    // Each list holds only the next one, as its element 0, so the way down repeats the same step.
    // The count is the limit of 64 minus 1: it leads to the first list that is too deep and not to
    // the innermost one, which would take 69 steps.
    for (int level = 0; level < 63; ++level) {
        pointer += "/0";
    }
    TempDir dir;
    // The same shape as withPartTable gives: a part table that could be written, followed by the
    // faulty section. Without it, the check of the folder at the end would have no output to rule
    // out.
    writeFile(dir.file("job.json"), "{" + partTable + ", \"globalData\": " + deep + "}");
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kFault);
    // The nesting is the fault reported, even though global data is an object of strings in the
    // other jobs and a list stands here. The text is compared whole, so the tool must stop at the
    // first level that is too deep and say nothing about the levels below it.
    EXPECT_EQ(run.err, "scrivix: " + pointer + ": nested deeper than 64 levels\n");
    // The job is the only input, so the list has this one entry. The folder "out" named by the
    // part table must not have been made.
    EXPECT_EQ(FolderContents::of(dir.path()), std::vector<std::string>{"job.json"});
}
