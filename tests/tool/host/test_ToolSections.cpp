/*
 * Runs the command line tool on JSON jobs in temporary folders and compares its exit code, its
 * error text and the files it leaves behind. The helpers pair up: onePart builds the JSON of a
 * logical part and onePartBlock the text it must become, which a test frames with fileHeader and
 * fileEnd, so a change to the written layout has to be made there too. The jobs name their files
 * relative to the folder the tool runs in. Refusals, failed writes and clean-up are checked by
 * what remains in that folder as well as by the messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "ChildProcess.h"
#include "ExitCodes.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "Unprivileged.h"

using scrivix::cli::ExitCodes;

namespace {

// Stands above and below the column header of a part, 90 characters in all: 88 equals signs and
// the two braces. Files are compared as whole strings, so the count must match exactly.
const std::string rule = "{" + std::string(88, '=') + "}";
const std::string fileHeader = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n";
const std::string fileEnd = "END.\n\n";

// A logical part with one key column K and one part row v, in the given file.
std::string onePart(const std::string& name, const std::string& file)
{
    // An empty file leaves the member out altogether instead of giving an empty name. Both
    // arguments are pasted into the JSON unescaped, so a backslash has to arrive already doubled.
    const std::string fileField = file.empty() ? "" : R"("file": ")" + file + R"(", )";
    // Columns count from 0, so [2, 2] is the third cell of a row. The value v stands in row 3,
    // after two empty rows, and no firstPartRow is given, so the tool has to find it there by
    // default.
    return R"({"name": ")" + name + R"(", )" + fileField +
           R"("keyColumns": [2, 2], "table": [["", "", "K"], [], [], ["", "", "v"]]})";
}

// The text that the JSON of onePart must become. The blanks after 'K' and 'v' count in the
// comparison, and the closing blank line lets blocks be joined without a separator.
std::string onePartBlock(const std::string& name)
{
    return "PART '" + name + "'\n\n" + rule + "\n:'K'     ;\n" + rule + "\n 'v'     \n\nEND_PART\n\n";
}

// Puts the job beside the files a test has prepared, so job.json shows up in a later listing of
// the folder and belongs in the expected list.
ToolRun runJob(const TempDir& dir, const std::string& job)
{
    writeFile(dir.file("job.json"), job);
    return ToolRun::of({"run", "job.json"}, dir.path());
}

}  // namespace

TEST(ToolSections, EachPartGoesIntoItsOwnFileWithoutAPartTablePath)
{
    TempDir dir;
    // Four backslashes in this C++ literal are two in the JSON and one in the name: out\b.ptf must
    // land in out/b.ptf, so a backslash separates folders as a slash does. The tool also has to
    // make the folder out.
    const ToolRun run = runJob(dir, R"({"partTable": {"logicalParts": [)" + onePart("A", "out/a.ptf") + ", " +
                                        onePart("B", "out\\\\b.ptf") + "]}}");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(dir.file("out/a.ptf")), fileHeader + onePartBlock("A") + fileEnd);
    EXPECT_EQ(readFile(dir.file("out/b.ptf")), fileHeader + onePartBlock("B") + fileEnd);
}

TEST(ToolSections, APartWithoutAFileEndsTheTargetsOfThePerNameMode)
{
    TempDir dir;
    // X stands between two parts with files so that both sides show: A before it is written, B
    // after it gets no file. The run still counts as fully written, and a.ptf holds the block of A
    // alone.
    const ToolRun run = runJob(dir, R"({"partTable": {"logicalParts": [)" + onePart("A", "a.ptf") + ", " +
                                        onePart("X", "") + ", " + onePart("B", "b.ptf") + "]}}");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("a.ptf")), fileHeader + onePartBlock("A") + fileEnd);
    EXPECT_FALSE(fileExists(dir.file("b.ptf")));
}

TEST(ToolSections, APartTablePathTakesEveryPart)
{
    TempDir dir;
    // In a raw literal both backslashes reach the JSON, which gives one in the name:
    // deep\er/all.ptf mixes the two separators and becomes deep/er/all.ptf. The path of the table
    // overrules the file that A names.
    const ToolRun run = runJob(dir, R"({"partTable": {"file": "deep\\er/all.ptf", "logicalParts": [)" +
                                        onePart("A", "a.ptf") + ", " + onePart("B", "") + "]}}");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("deep/er/all.ptf")), fileHeader + onePartBlock("A") + onePartBlock("B") + fileEnd);
    EXPECT_FALSE(fileExists(dir.file("a.ptf")));
}

TEST(ToolSections, AnExistingFileWithoutOverwriteIsRefusedAndKept)
{
    // The member file serves twice: the old file is put there, and the message must show exactly
    // this name.
    struct Case {
        const char* section;
        std::string job;
        std::string file;
    };
    // The first job spells its path with a backslash, yet the message must show out/t.ptf with a
    // slash. An import profile is refused alike with overwrite false and with the member left out.
    const std::vector<Case> cases = {
        {"part table", R"({"partTable": {"file": "out\\t.ptf", "logicalParts": [)" + onePart("A", "") + "]}}",
         "out/t.ptf"},
        {"part table per name", R"({"partTable": {"logicalParts": [)" + onePart("A", "out/t.ptf") + "]}}", "out/t.ptf"},
        {"import profile", R"({"importProfile": {"file": "out/p.txt", "overwrite": false}})", "out/p.txt"},
        {"import profile without overwrite", R"({"importProfile": {"file": "out/p.txt"}})", "out/p.txt"},
        {"entity", R"({"entity": {"file": "out/e.v", "cells": []}})", "out/e.v"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.file("out"));
        writeFile(dir.file(c.file), "keep\n");
        const ToolRun run = runJob(dir, c.job);
        EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed) << c.section;
        EXPECT_EQ(run.err, "scrivix: error 138: " + c.file + ": the file exists and overwriting is not allowed\n")
            << c.section;
        EXPECT_EQ(run.out, "") << c.section;
        EXPECT_EQ(readFile(dir.file(c.file)), "keep\n") << c.section;
        // The listing covers folders as well as files, so it also shows that no partial or
        // temporary file stays beside the kept one.
        EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"job.json", "out", c.file})) << c.section;
    }
}

// A message stays one line whatever a name holds: control characters are shown as the job's JSON
// writes them.
TEST(ToolSections, AFileNameThatHoldsControlCharactersStaysOnOneLine)
{
    TempDir dir;
    // DEL is a control character too, and "~" before it the last that is not.
    writeFile(dir.file("a\nb\tc\x1b~\x7f.ptf"), "keep\n");
    // The tool decodes these JSON escapes into the same bytes as the C++ escapes above, otherwise
    // it would not meet the existing file and nothing would be refused.
    const ToolRun run = runJob(dir, R"({"partTable": {"file": "a\nb\tc\u001b~\u007f.ptf", "logicalParts": [)" +
                                        onePart("A", "") + "]}}");
    EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
    EXPECT_EQ(run.err,
              "scrivix: error 138: a\\nb\\tc\\u001b~\\u007f.ptf: the file exists and overwriting is not allowed\n");
    EXPECT_EQ(readFile(dir.file("a\nb\tc\x1b~\x7f.ptf")), "keep\n");
}

// The command line's own faults too.
TEST(ToolSections, AnOptionThatHoldsALineBreakStaysOnOneLine)
{
    TempDir dir;
    // The line feed is inside one argument. No job.json exists in this folder, and the single
    // message expected names the option. A faulty command line ends with kFault, not with the
    // kWriterFailed of a section that could not write.
    const ToolRun run = ToolRun::of({"run", "--no\nsuch", "job.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kFault);
    // The one line feed is the end of the message; an unescaped one from the option would make it
    // two.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--no\\nsuch"), std::string::npos) << run.err;
}

TEST(ToolSections, OverwriteReplacesAnExistingFile)
{
    TempDir dir;
    writeFile(dir.file("t.ptf"), "old\n");
    writeFile(dir.file("e.v"), "old\n");
    // The entity has no cells, so its new text is empty: e.v must shrink to nothing, which tells a
    // replaced file from one that was kept or appended to.
    const ToolRun run = runJob(dir, R"({"partTable": {"file": "t.ptf", "overwrite": true, "logicalParts": [)" +
                                        onePart("A", "") + R"(]}, "entity": {"file": "e.v", "overwrite": true}})");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("t.ptf")), fileHeader + onePartBlock("A") + fileEnd);
    EXPECT_EQ(readFile(dir.file("e.v")), "");
}

TEST(ToolSections, LaterSectionsRunAfterAFailedOne)
{
    TempDir dir;
    writeFile(dir.file("t.ptf"), "keep\n");
    // The failing section stands last in the JSON, and both others must still write their files.
    // One refused section is enough for kWriterFailed.
    const ToolRun run = runJob(dir, R"({"entity": {"file": "e.v"}, "importProfile": {"file": "p.txt"}, )"
                                    R"("partTable": {"file": "t.ptf", "logicalParts": []}})");
    EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
    EXPECT_EQ(run.err, "scrivix: error 138: t.ptf: the file exists and overwriting is not allowed\n");
    EXPECT_TRUE(fileExists(dir.file("p.txt")));
    EXPECT_TRUE(fileExists(dir.file("e.v")));
}

TEST(ToolSections, AFailedInitWritesNoPartTableFile)
{
    TempDir dir;
    writeFile(dir.file("b.ptf"), "keep\n");
    // Only the second target exists. As a.ptf must not appear either, the targets have to be
    // checked before the first one is written; a check just before each write would leave a.ptf
    // behind.
    const ToolRun run = runJob(dir, R"({"partTable": {"logicalParts": [)" + onePart("A", "a.ptf") + ", " +
                                        onePart("B", "b.ptf") + "]}}");
    EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
    EXPECT_EQ(run.err, "scrivix: error 138: b.ptf: the file exists and overwriting is not allowed\n");
    EXPECT_FALSE(fileExists(dir.file("a.ptf")));
}

TEST(ToolSections, AFolderThatCannotBeWrittenIsReportedForEverySection)
{
    // A superuser may write into the folder whatever its permission bits say, and the expected
    // errors would not come.
    if (!dropsPrivileges()) {
        GTEST_SKIP() << "the folder's permissions bind only a user without special rights";
    }
    TempDir dir;
    std::filesystem::create_directories(dir.file("locked"));
    // This replaces the whole mode: owner and others may list and enter the folder but not write
    // to it, and the group gets no rights.
    std::filesystem::permissions(dir.file("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    writeFile(dir.file("job.json"), R"({"partTable": {"file": "locked/t.ptf"}, )"
                                    R"("importProfile": {"file": "locked/p.txt"}, "entity": {"file": "locked/e.v"}})");
    // The exit code and the error text come back joined in one string, so the checks are made out
    // here and not in the callback.
    const std::string result = runUnprivileged([&dir] {
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
        return std::to_string(run.exitCode) + "\n" + run.err;
    });
    // The leading 1 is the exit code. The messages name the folder locked, not the files meant to
    // go into it.
    EXPECT_EQ(result, "1\n"
                      "scrivix: error 104: locked: the file or its folder cannot be written: permission denied\n"
                      "scrivix: error 105: locked: the import profile or its folder cannot be written: permission "
                      "denied\n"
                      "scrivix: error 104: locked: the file or its folder cannot be written: permission denied\n");
    EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"job.json", "locked"}));
}

// The folder test passes for an existing, writable file; the file below it cannot be opened.
TEST(ToolSections, AFileThatCannotBeOpenedIsReportedForEverySection)
{
    TempDir dir;
    writeFile(dir.file("plain"), "keep\n");
    // A regular file stands where a folder is needed, so opening plain/t.ptf fails on the way.
    // Here the messages name the full path, unlike those for a locked folder.
    const ToolRun run = runJob(dir, R"({"partTable": {"file": "plain/t.ptf"}, )"
                                    R"("importProfile": {"file": "plain/p.txt"}, "entity": {"file": "plain/e.v"}})");
    EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
    EXPECT_EQ(run.err, "scrivix: error 104: plain/t.ptf: the file or its folder cannot be written: a name on the way "
                       "is not a folder\n"
                       "scrivix: error 105: plain/p.txt: the import profile or its folder cannot be written: a name on "
                       "the way is not a folder\n"
                       "scrivix: error 104: plain/e.v: the file or its folder cannot be written: a name on the way is "
                       "not a folder\n");
    EXPECT_EQ(readFile(dir.file("plain")), "keep\n");
}

TEST(ToolSections, GlobalDataSetsTheSeparationAndDelimiterCharacters)
{
    TempDir dir;
    // The separation character encloses names and values, the delimiter stands between columns.
    // The part needs two key columns, since a single one, as in onePartBlock, shows no delimiter.
    const ToolRun run = runJob(
        dir, R"({"globalData": {"ZNT/Import/Csv/PtfSeparationChar": "\"", "ZNT/Import/Csv/PtfDelimiterChar": "#"}, )"
             R"("partTable": {"file": "t.ptf", "logicalParts": [{"name": "P", "keyColumns": [2, 3], )"
             R"("table": [["", "", "A", "B"], [], [], ["", "", "x", "y"]]}]}})");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("t.ptf")), fileHeader + "PART 'P'\n\n" + rule + "\n:\"A\"  #\"B\"     ;\n" + rule +
                                               "\n \"x\"  #\"y\"     \n\nEND_PART\n\n" + fileEnd);
}

TEST(ToolSections, DefaultPartNamesInEachShape)
{
    // Only ZNT/Ptf/PtfProperty is the property template: names match exactly, and the other paths
    // share its nodes without adding to it.
    const std::string templates = R"("templates": {"znt/Ptf/PtfProperty": [{"name": "LOWER", "context": "1"}], )"
                                  R"("ZNT/Ptf": [{"name": "UP", "context": "1"}], )"
                                  R"("ZNT/Ptf/PtfProperty": [{"name": "K", "value": "", "context": "0"}, )"
                                  R"({"name": "G", "value": "1", "context": "1"}]})";
    // G has context 1 and becomes the line G=1; K has context 0 and becomes a column header with
    // an empty value. LOWER and UP must not turn up.
    const auto block = [](const std::string& name) {
        return "PART '" + name + "'\nG=1\n" + rule + "\n:K =  ;\n" + rule + "\n\nEND_PART\n";
    };
    struct Case {
        std::string names;
        std::string blocks;
    };
    // A flat list gives names in upper case: abc becomes ABC. In a list of rows the first row is a
    // header and is skipped, even when empty, and the first cell of a later row is the name in its
    // own case. An empty list and null both leave only fileHeader and fileEnd.
    const std::vector<Case> cases = {
        {R"(["abc"])", block("ABC")},
        {R"([["NAME", "DESCR"], ["abc", "x"], ["Def"]])", block("abc") + block("Def")},
        {R"([[], ["A"]])", block("A")},
        {"[]", ""},
        {"null", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ToolRun run =
            runJob(dir, "{" + templates + R"(, "partTable": {"file": "t.ptf", "defaultPartNames": )" + c.names + "}}");
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
        EXPECT_EQ(readFile(dir.file("t.ptf")), fileHeader + c.blocks + fileEnd) << c.names;
    }
}

TEST(ToolSections, AnImportProfileWithTheDefaultsHasTheFiveSwitchLines)
{
    TempDir dir;
    const ToolRun run = runJob(dir, R"({"importProfile": {"file": "sub/p.txt"}})");
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    const std::string ruleLine = ";##" + std::string(65, '-') + "##\n";
    EXPECT_EQ(readFile(dir.file("sub/p.txt")),
              ruleLine +
                  ";# This file is Morvane internal file.\n"
                  ";# This file is autogenerated by Text Import Wizard.\n"
                  ";# This should not be modified unless directed by Morvane support.\n"
                  ";# Modifying the file may create unpredictable behavior of tool.\n" +
                  ruleLine +
                  "\n\n\n"
                  "TextDelimiters,\"\"\n"
                  "TreatConsecutiveAsOne,0\n"
                  "GenerateSymbol,0\n"
                  "SetFirstRowAsHeader,0\n"
                  "PinNumasPinname,0\n");
}

// One file reached under two spellings in one run: the later write would replace what the earlier
// one wrote, whatever overwrite says, so it is refused as a file that may not be replaced, with the
// earlier spelling named. Within a section the refusal comes before anything is written.
TEST(ToolSections, ASecondSpellingOfAFileOfTheRunIsRefused)
{
    // Both refused and earlier are spelled as in the job, not resolved: the message starts with
    // the one and ends with the other.
    struct Case {
        const char* what;
        std::string job;
        std::string refused;
        std::string earlier;
        // The files below the folder afterwards (job.json aside), each with its text.
        std::vector<std::pair<std::string, std::string>> files;
    };
    const std::string oldFile = "old\n";
    const std::string fileOfA = fileHeader + onePartBlock("A") + fileEnd;
    // A comes first at o/a.ptf, so the file of B is the one refused. The cases vary overwrite
    // because the refusal must not depend on it.
    const auto perName = [](const std::string& second, bool overwrite) {
        return std::string(R"({"partTable": {"overwrite": )") + (overwrite ? "true" : "false") +
               R"(, "logicalParts": [)" + onePart("A", "o/a.ptf") + ", " + onePart("B", second) + "]}}";
    };
    const std::vector<Case> cases = {
        {"a dot", perName("o/./a.ptf", false), "o/./a.ptf", "o/a.ptf", {}},
        {"a doubled slash", perName("o//a.ptf", false), "o//a.ptf", "o/a.ptf", {}},
        {"the current folder first", perName("./o/a.ptf", false), "./o/a.ptf", "o/a.ptf", {}},
        {"a way through the parent", perName("o/../o/a.ptf", true), "o/../o/a.ptf", "o/a.ptf", {}},
        {"a link to the file", perName("l.ptf", true), "l.ptf", "o/a.ptf", {{"o/a.ptf", oldFile}}},
        {"a later section",
         R"({"partTable": {"file": "o/a.ptf", "overwrite": true, "logicalParts": [)" + onePart("A", "") +
             R"(]}, "entity": {"file": "o/../o/a.ptf", "overwrite": true}})",
         "o/../o/a.ptf",
         "o/a.ptf",
         {{"o/a.ptf", fileOfA}}},
        {"a later section through a link",
         R"({"importProfile": {"file": "l.ptf", "overwrite": true}, )"
         R"("entity": {"file": "o/a.ptf", "overwrite": true}})",
         "o/a.ptf",
         "l.ptf",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The target of a link is read from the folder the link is in, so o/a.ptf leads to the
        // file just written. Without the link the case would test nothing, hence the ASSERT.
        if (c.refused == "l.ptf" || c.earlier == "l.ptf") {
            std::filesystem::create_directories(dir.file("o"));
            writeFile(dir.file("o/a.ptf"), oldFile);
            ASSERT_EQ(::symlink("o/a.ptf", dir.file("l.ptf").c_str()), 0);
        }
        const ToolRun run = runJob(dir, c.job);
        EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
        EXPECT_EQ(run.err, "scrivix: error 138: " + c.refused +
                               ": the file exists and overwriting is not allowed: this run writes the same file as " +
                               c.earlier + "\n");
        for (const auto& [file, text] : c.files) {
            EXPECT_EQ(readFile(dir.file(file)), text) << file;
        }
        // Nothing was prepared and nothing may be written, so the folder o must not remain either.
        // With the link as the earlier spelling, o and the link were there before the run, so the
        // listing would differ.
        if (c.files.empty() && c.earlier != "l.ptf") {
            EXPECT_EQ(FolderContents::of(dir.path()), (std::vector<std::string>{"job.json"}));
        }
    }
}

// Two parts name one file with the same text, or texts that differ only in case: the writer writes
// both parts into each, so a second write of such a file loses nothing.
TEST(ToolSections, PartsThatNameTheirFileAlikeShareIt)
{
    // Where the file system tells case apart, O/A.ptf is a second file and must still hold both
    // parts. Overwrite is not set, yet the shared file must not be refused as existing.
    for (const std::string second : {"o/a.ptf", "O/A.ptf"}) {
        TempDir dir;
        const ToolRun run = runJob(dir, R"({"partTable": {"logicalParts": [)" + onePart("A", "o/a.ptf") + ", " +
                                            onePart("B", second) + "]}}");
        EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << second << ": " << run.err;
        EXPECT_EQ(readFile(dir.file(second)), fileHeader + onePartBlock("A") + onePartBlock("B") + fileEnd) << second;
    }
}

// A run that fails removes the folders it made, the deepest first, as long as they are empty: one
// that holds a file another section wrote stays, and so does a folder that was there before. A
// file that grows past the size limit stands for a full disk, and its cause is named.
TEST(ToolSections, AFailedRunRemovesTheEmptyFoldersItMade)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("keep"));
    // 100 rows of 100 bytes give at least 10000 bytes of part text, over the limit of 4096 set
    // below, while the import profile stays under it.
    std::string rows;
    for (int i = 0; i < 100; ++i) {
        rows += R"(, ["", "", ")" + std::string(100, 'v') + R"("])";
    }
    const std::string job = R"({"partTable": {"file": "keep/n1/n2/a.ptf", "logicalParts": [{"name": "A", )"
                            R"("keyColumns": [2, 2], "table": [["", "", "K"], [], [])" +
                            rows + R"(]}]}, "importProfile": {"file": "p1/p2/p.txt"}})";
    // The job text is itself over 10000 bytes, so the test writes it outside the limit, which goes
    // only to the run of the tool. runJob has no place for that callback.
    writeFile(dir.file("job.json"), job);
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path(), [] { limitFileSize(4096); });
    EXPECT_EQ(run.exitCode, ExitCodes::kWriterFailed);
    EXPECT_EQ(run.err, "scrivix: error 104: keep/n1/n2/a.ptf: the file or its folder cannot be written: the file is "
                       "larger than allowed\n");
    // The unfinished a.ptf is gone together with n1 and n2, while the import profile was still
    // written after the part table had failed.
    EXPECT_EQ(FolderContents::of(dir.path()),
              (std::vector<std::string>{"job.json", "keep", "p1", "p1/p2", "p1/p2/p.txt"}));
}
