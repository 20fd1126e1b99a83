#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ExitCodes.h"
#include "TempDir.h"
#include "ToolRun.h"

using scrivix::cli::ExitCodes;

namespace {

const std::string rule = "{" + std::string(88, '=') + "}";

std::string jobWithTable(const std::string& file, const std::string& table)
{
    return R"({"partTable": {"file": ")" + file +
           R"(", "logicalParts": [{"name": "T", "keyColumns": [2, 2], )"
           R"("injectedColumns": [3, 3], "additionalColumns": [4, 4], "firstPartRow": 1, "table": )" +
           table + "}]}}";
}

std::string runJob(const TempDir& dir, const std::string& job)
{
    writeFile(dir.file("job.json"), job);
    const ToolRun run = ToolRun::of({"run", "job.json"}, dir.path());
    EXPECT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    return run.err;
}

}  // namespace

// The CSV file and the inline table hold the same cells, so the two part table files must match.
TEST(ToolCsvTables, ACsvTableGivesTheSameFileAsTheSameRowsInline)
{
    // Column 0, which the writer does not read, holds the line breaks that no line of the file can.
    const std::string csv = "\xEF\xBB\xBF\"\",,NAME,PN,NOTE\r\n"  // byte-order mark, then a quoted first field
                            ",,,,\n"
                            "\n"                                      // an empty line: a row without cells
                            "\"line1\nline2\",,\"a,b\",P-1,note\r\n"  // an embedded line feed and comma
                            ",,Gr\xC3\xBC\xC3\x9F"
                            "e \xE2\x82\xAC,\"P-\"\"2\"\"\",   spaced  \r"  // UTF-8, doubled quotes, blanks
                            ",\"note, with comma\",c,P-3,\n"
                            "\"d\r\ne\",,d,P-4,x";  // a CR LF inside a field; no line end at the end
    const std::string inlineRows =
        R"([["", "", "NAME", "PN", "NOTE"], ["", "", "", "", ""], [], ["line1\nline2", "", "a,b", "P-1", "note"], )"
        R"(["", "", "Grüße €", "P-\"2\"", "   spaced  "], ["", "note, with comma", "c", "P-3", ""], )"
        R"(["d\r\ne", "", "d", "P-4", "x"]])";
    TempDir dir;
    writeFile(dir.file("table.csv"), csv);
    runJob(dir, jobWithTable("from-csv.ptf", "\"table.csv\""));
    runJob(dir, jobWithTable("inline.ptf", inlineRows));
    const std::string fromCsv = readFile(dir.file("from-csv.ptf"));
    EXPECT_EQ(fromCsv, readFile(dir.file("inline.ptf")));
    EXPECT_NE(fromCsv.find("'a,b'"), std::string::npos) << fromCsv;
    EXPECT_NE(fromCsv.find("'Grüße €'"), std::string::npos) << fromCsv;
}

TEST(ToolCsvTables, TwoPartsNamingOneCsvFileHaveTablesOfTheirOwn)
{
    TempDir dir;
    // P1's comment repeats P1's generated row name, so writing P1 clears it from P1's table alone.
    writeFile(dir.file("shared.csv"), ",,K\n\n\n,P1-v,v\n");
    const std::string part = R"("keyColumns": [2, 2], "table": "shared.csv")";
    runJob(dir, R"({"partTable": {"file": "out.ptf", "logicalParts": [{"name": "P1", )" + part +
                    R"(}, {"name": "Q1", )" + part + "}]}}");
    EXPECT_EQ(readFile(dir.file("out.ptf")), "FILE_TYPE = MULTI_PHYS_TABLE;\n\n"
                                             "PART 'P1'\n\n" +
                                                 rule + "\n:'K'     ;\n" + rule +
                                                 "\n 'v'     \n\nEND_PART\n\n"
                                                 "PART 'Q1'\n\n" +
                                                 rule + "\n:'K'         ;\n" + rule +
                                                 "\n 'v' (~P1-v) \n\nEND_PART\n\n"
                                                 "END.\n\n");
}

TEST(ToolCsvTables, ARelativeCsvPathIsTakenFromTheCurrentFolder)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("jobs"));
    std::filesystem::create_directories(dir.file("tables"));
    writeFile(dir.file("tables/t.csv"), ",,K\r\n\r\n\r\n,,v\r\n");
    writeFile(dir.file("jobs/job.json"),
              R"({"partTable": {"file": "out.ptf", "logicalParts": [{"name": "P1", "keyColumns": [2, 2], )"
              R"("table": "tables\\t.csv"}]}})");
    const ToolRun run = ToolRun::of({"run", "jobs/job.json"}, dir.path());
    ASSERT_EQ(run.exitCode, ExitCodes::kAllWritten) << run.err;
    EXPECT_EQ(readFile(dir.file("out.ptf")), "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P1'\n\n" + rule +
                                                 "\n:'K'     ;\n" + rule + "\n 'v'     \n\nEND_PART\n\nEND.\n\n");
}
