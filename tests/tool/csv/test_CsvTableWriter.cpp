#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <memory>

#include "CsvTableReader.h"
#include "CsvTableWriter.h"
#include "Job.h"
#include "LBString.h"
#include "LBTableEx.h"

using scrivix::csv::CsvTableReader;
using scrivix::csv::CsvTableWriter;
using scrivix::job::Job;

namespace {

// The cells of a table as rows of the given table's width; a cell the table does not hold reads
// as an empty text, as the writer reads it.
Job::Rows cellsOf(const LBTableEx& table, const Job::Rows& like)
{
    std::size_t width = 0;
    for (const Job::Row& row : like) {
        width = std::max(width, row.size());
    }
    Job::Rows rows(table.getRowCount(), Job::Row(width));
    LBString cell;
    for (unsigned int r = 0; r < table.getRowCount(); ++r) {
        for (std::size_t c = 0; c < width; ++c) {
            table.getCell(r, static_cast<int>(c), cell);
            rows[r][c] = cell.getChar();
        }
    }
    return rows;
}

Job::Rows padded(Job::Rows rows)
{
    std::size_t width = 0;
    for (const Job::Row& row : rows) {
        width = std::max(width, row.size());
    }
    for (Job::Row& row : rows) {
        row.resize(width);
    }
    return rows;
}

}  // namespace

// The tables that `scrivix read` writes must read back cell for cell through the job's own strict
// CSV reader, whatever the cells hold.
TEST(CsvTableWriter, EveryTableReadsBackCellForCell)
{
    const Job::Rows tables[] = {
        {{"", "", "VALUE", "TOL"}, {"", "", "", "5%"}, {"", "pull-up", "4.7K", "5%"}},
        {{"a,b", "say \"hi\"", "\"", ",", "\"\""}},
        {{"line\nbreak", "cr\ronly", "crlf\r\nend", "\r"}},
        {{"  blanks around  ", " ", "\t"}},
        {{""}, {}, {"", ""}, {""}},
        {{"\xEF\xBB\xBF"
          "starts like a byte-order mark",
          "\xEF\xBB\xBF"}},
        {{"Gr\xC3\xBC\xC3\x9F"
          "e \xE2\x82\xAC",
          "\xE4\xB8\xAD"}},
        {},
    };
    for (const Job::Rows& rows : tables) {
        const std::string text = CsvTableWriter::text(rows);
        const std::unique_ptr<LBTableEx> table = CsvTableReader("t.csv").parse(text);
        EXPECT_EQ(cellsOf(*table, rows), padded(rows)) << text;
    }
}

TEST(CsvTableWriter, QuotesOnlyTheFieldsThatNeedIt)
{
    EXPECT_EQ(CsvTableWriter::text({{"", "a b", "x,y", "say \"hi\"", "two\nlines"}, {""}, {}}),
              ",a b,\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n\"\"\r\n\r\n");
}
