// What a job holds that does not stop it but that its user must hear of, one line each on standard
// error: the job runs all the same (exit code 0) and writes its files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ToolRun.h"

namespace {

// Runs the tool on small jobs in temporary directories and compares its whole standard error with
// the text expected. Each entry of the table pairs a job, and the CSV files it reads, with its
// warnings; an empty text means that the job must run silently. The helpers build the repeated
// JSON and rows, and the one test writes each entry's files before it starts the tool.
struct Warned {
    const char* what;
    std::string job;
    std::map<std::string, std::string> csvFiles;
    std::string errors;
};

// One part into out.ptf of one key column, K.
std::string partOf(const std::string& fields)
{
    // The fields close the part's object, so they must be complete JSON members without a trailing
    // comma.
    return R"({"partTable": {"file": "out.ptf", "logicalParts": [{"name": "P", "keyColumns": [2, 2], )" + fields +
           "}]}}";
}

std::string manyLines(int count)
{
    std::string lines = ",,K\n\n\n";
    for (int i = 0; i < count; ++i) {
        lines += "line " + std::to_string(i) + ",,\n";
    }
    return lines;
}

std::vector<Warned> warned()
{
    const std::string emptyRow = ": the part row's properties are all empty, and its column 0, which the writer does "
                                 "not read, holds text: it is written as an empty part row\n";
    std::string twelveRows;
    for (int line = 4; line < 14; ++line) {
        twelveRows += "scrivix: warning: t.csv:" + std::to_string(line) + emptyRow;
    }
    twelveRows += "scrivix: warning: t.csv: 2 more part rows whose properties are all empty, while column 0 holds "
                  "text\n";
    // Ends in a comma, so a third part must follow. That part, again named A, clashes in A.PTF but
    // not in b.ptf, where only B stands.
    const std::string twoParts = R"({"name": "A", "file": "a.ptf", "keyColumns": [2, 2], "table": [["", "", "K"]]}, )"
                                 R"({"name": "B", "file": "b.ptf", "keyColumns": [2, 2], "table": [["", "", "K"]]}, )";
    return {
        {"a part row of text in column 0 alone, in a CSV table",
         partOf(R"("table": "t.csv")"),
         {{"t.csv", ",,K\n\n\n,,v\nnot split,,\n"}},
         "scrivix: warning: t.csv:5" + emptyRow},
        {"the same in a table of the job",
         partOf(R"("table": [["", "", "K"], [], [], ["note", "", ""]])"),
         {},
         "scrivix: warning: /partTable/logicalParts/0/table/3" + emptyRow},
        {"twelve such rows", partOf(R"("table": "t.csv")"), {{"t.csv", manyLines(12)}}, twelveRows},
        // Not part rows, or not empty ones: nothing to say.
        {"text in column 0 of a row before the first part row",
         partOf(R"j("firstPartRow": 4, "table": [["", "", "K"], [], [], ["(widths)", "", "----"], ["", "", "v"]])j"),
         {},
         ""},
        {"text in column 0 of a row with a comment",
         partOf(R"("table": [["", "", "K"], [], [], ["x", "c", ""]])"),
         {},
         ""},
        {"two parts of one name in the section's file",
         R"({"partTable": {"file": "out.ptf", "logicalParts": [)"
         R"({"name": "DRV", "keyColumns": [2, 2], "table": [["", "", "K"]]}, )"
         R"({"name": "RES", "keyColumns": [2, 2], "table": [["", "", "K"]]}, )"
         R"({"name": "DRV", "keyColumns": [2, 2], "table": [["", "", "K"]]}]}})",
         {},
         "scrivix: warning: /partTable/logicalParts/2/name: a second part \"DRV\" in out.ptf (the first is "
         "/partTable/logicalParts/0/name): a reader of the file cannot tell them apart\n"},
        {"two parts of one name in files named alike but for case",
         R"({"partTable": {"logicalParts": [)" + twoParts +
             R"({"name": "A", "file": "A.PTF", "keyColumns": [2, 2], "table": [["", "", "K"]]}]}})",
         {},
         "scrivix: warning: /partTable/logicalParts/2/name: a second part \"A\" in A.PTF (the first is "
         "/partTable/logicalParts/0/name): a reader of the file cannot tell them apart\n"},
        {"parts of one name in two files",
         R"({"partTable": {"logicalParts": [)" + twoParts +
             R"({"name": "A", "file": "b.ptf", "keyColumns": [2, 2], )"
             R"("table": [["", "", "K"]]}]}})",
         {},
         ""},
        {"two default parts of one name",
         R"({"partTable": {"file": "out.ptf", "defaultPartNames": [["NAME"], ["ABC"], ["X"], ["ABC"]]}})",
         {},
         "scrivix: warning: /partTable/defaultPartNames/3/0: a second part \"ABC\" in out.ptf (the first is "
         "/partTable/defaultPartNames/1/0): a reader of the file cannot tell them apart\n"},
    };
}

}  // namespace

TEST(ToolJobWarnings, EachIsOneLineAndTheJobRuns)
{
    for (const Warned& w : warned()) {
        SCOPED_TRACE(w.what);
        // A new directory for each entry keeps an earlier entry's output from satisfying the check
        // for written files.
        TempDir dir;
        writeFile(dir.file("job.json"), w.job);
        for (const auto& [name, content] : w.csvFiles) {
            writeFile(dir.file(name), content);
        }
        const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        // Equality, not a search, so a warning too many fails as well as one missing.
        EXPECT_EQ(run.err, w.errors);
        // Jobs that name a file for each part write a.ptf and no out.ptf, so either one will do.
        EXPECT_TRUE(fileExists(dir.file("out.ptf")) || fileExists(dir.file("a.ptf")));
    }
}
