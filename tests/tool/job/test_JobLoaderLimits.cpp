// Limits of a job that its text alone can reach only at sizes beyond a test's: a smaller limit of
// the loader stands in for the real one, with the same words.

#include <gtest/gtest.h>

#include <string>

#include "Job.h"
#include "JobLoader.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "TempDir.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::job::Job;
using scrivix::job::JobLoader;

namespace {

constexpr std::size_t kLongest = 8;

// The fault's line, or "" for a job loaded, whose cell at row 3, column 2 must then be cell.
std::string load(const std::string& text, const std::string& cell)
{
    JobLoader loader;
    loader.limitCells(kLongest);
    try {
        const Job job = loader.loadText(text, "job.json");
        LBString got;
        job.partTable->logicalParts->front().table->getCell(3, 2, got);
        EXPECT_EQ(std::string(got.getChar(), got.getByteLength()), cell);
        return "";
    } catch (const ToolError& error) {
        return error.line();
    }
}

std::string withTable(const std::string& table)
{
    return R"({"partTable": {"file": "t.ptf", "logicalParts": [{"name": "P", "keyColumns": [2, 2], "table": )" + table +
           "}]}}";
}

}  // namespace

// A cell longer than a table holds (LBTableEx::longestCell) is a fault at its place, in the job's
// JSON or in a CSV table, before any table takes it; a cell of the limit is taken.
TEST(JobLoaderLimits, ACellLongerThanATableHoldsIsAFault)
{
    TempDir dir;
    const std::string longCell(kLongest + 1, 'x');
    const std::string fullCell(kLongest, 'x');
    const auto rows = [](const std::string& cell) { return R"([["", "", "K"], [], [], ["", "", ")" + cell + R"("]])"; };
    EXPECT_EQ(load(withTable(rows(fullCell)), fullCell), "");
    EXPECT_EQ(load(withTable(rows(longCell)), ""),
              "scrivix: /partTable/logicalParts/0/table/3/2: a cell longer than 8 bytes");
    const std::string csv = dir.file("t.csv");
    writeFile(csv, ",,K\r\n\r\n\r\n,," + fullCell + "\r\n");
    EXPECT_EQ(load(withTable("\"" + csv + "\""), fullCell), "");
    writeFile(csv, ",,K\r\n\r\n\r\n,," + longCell + "\r\n");
    EXPECT_EQ(load(withTable("\"" + csv + "\""), ""), "scrivix: " + csv + ":4:3: a cell longer than 8 bytes");
}
