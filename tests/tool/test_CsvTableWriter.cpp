#include <gtest/gtest.h>

#include <string>

#include "CsvTableReader.h"
#include "CsvTableWriter.h"
#include "Job.h"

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
        {{"\xEF\xBB\xBF" "starts like a byte-order mark", "\xEF\xBB\xBF"}},
        {{"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "\xE4\xB8\xAD"}},
        {},
    };
    for (const Job::Rows& rows : tables) {
        const std::string text = CsvTableWriter::text(rows);
        EXPECT_EQ(CsvTableReader("t.csv").parse(text), rows) << text;
    }
}

TEST(CsvTableWriter, QuotesOnlyTheFieldsThatNeedIt)
{
    EXPECT_EQ(CsvTableWriter::text({{"", "a b", "x,y", "say \"hi\"", "two\nlines"}, {""}, {}}),
              ",a b,\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n\"\"\r\n\r\n");
}
