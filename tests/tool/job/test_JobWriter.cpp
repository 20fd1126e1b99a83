/*
 * Checks that the job writer and the job loader agree, by comparing text with text and value with
 * value. One test loads a job text and expects the writer to give it back to the byte, another
 * writes a job built in memory and looks at what the loader makes of it, and the last fixes when a
 * list is broken into lines. Tables live in CSV files of a temporary folder, and their paths are
 * handed to the writer separately from the job, in the order of the logical parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Job.h"
#include "JobLoader.h"
#include "JobWriter.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "TempDir.h"

using scrivix::job::Job;
using scrivix::job::JobLoader;

using scrivix::job::JobWriter;

namespace {

// text with every "TABLE<n>" as the path of the n-th table, from 1.
std::string withTables(std::string text, const std::vector<std::string>& tables)
{
    // Goes from the highest number down, because TABLE1 is also the start of TABLE10: replaced
    // first, it would leave a stray 0 behind the wrong path.
    for (std::size_t i = tables.size(); i > 0; --i) {
        const std::string mark = "TABLE" + std::to_string(i);
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), tables[i - 1]);
            // Moves past the path just put in, so a path that happens to hold the mark is not
            // replaced again without end.
            at += tables[i - 1].size();
        }
    }
    return text;
}

// Tables of two rows, one in each file, for the parts of a job text.
std::vector<std::string> writeTables(const TempDir& dir, std::size_t count)
{
    std::vector<std::string> paths;
    for (std::size_t i = 1; i <= count; ++i) {
        paths.push_back(dir.file("t" + std::to_string(i) + ".csv"));
        // Each file has a different last cell, x1 in the first and x2 in the second, so a cell
        // tells which file a table came from.
        writeFile(paths.back(), "a,b,c\r\n,,x" + std::to_string(i) + "\r\n");
    }
    return paths;
}

// Row and column count from 0. The string is built from the byte length, so a zero byte within a
// cell would not cut it short.
std::string cellOf(const LBTableEx& table, unsigned int row, int column)
{
    LBString text;
    table.getCell(row, column, text);
    return std::string(text.getChar(), text.getByteLength());
}

}  // namespace

// The writer's text, loaded, writes the same text again: the loader reads every member that the
// writer writes, by the same keys, and the writer writes each as the loader read it.
TEST(JobWriter, WhatItWritesLoadsAndIsWrittenTheSameAgain)
{
    // The member tables is the number of CSV files to make and must match the highest TABLE mark
    // in text; a mark beyond it would stay in the job as a path.
    struct Case {
        const char* what;
        std::size_t tables;
        const char* text;
    };
    // Each text must already be in the layout and member order of the writer, as it is compared to
    // the byte. The cases also keep apart what could be merged: an empty logicalParts or
    // globalProperties from a missing one, and a negative column or row from the position it would
    // stand for. The column ranges reach past the three columns of the tables, and the job still
    // has to load.
    const Case cases[] = {
        {"the part-table section alone", 0,
         "{\n  \"partTable\": {\n    \"file\": \"x.ptf\",\n    \"overwrite\": false\n  }\n}\n"},
        {"no logical parts", 0,
         "{\n  \"partTable\": {\n    \"file\": \"x.ptf\",\n    \"overwrite\": true,\n    \"logicalParts\": []\n  "
         "}\n}\n"},
        {"every member of a logical part, and one of scalars alone", 3,
         R"({
  "globalData": {"separationChar": "'", "delimiterChar": "!"},
  "partTable": {
    "file": "parts \"A\" é.ptf",
    "overwrite": true,
    "logicalParts": [
      {
        "name": "RES_0402",
        "globalProperties": [["CLASS", "DISCRETE"], ["PINCOUNT", "2"]],
        "keyColumns": [2, 3],
        "injectedColumns": [4, 5],
        "additionalColumns": [6, 7],
        "firstPartRow": 4,
        "table": "TABLE1"
      },
      {"name": "DRV", "firstPartRow": 3, "table": "TABLE2"},
      {
        "name": "NEG",
        "globalProperties": [],
        "keyColumns": [-3, -2],
        "firstPartRow": -1,
        "table": "TABLE3"
      }
    ]
  }
}
)"},
        {"lists too long for one line", 1,
         R"({
  "globalData": {
    "a": "1",
    "b": "2",
    "c": "3",
    "d": "4",
    "e": "5"
  },
  "partTable": {
    "file": "x.ptf",
    "overwrite": true,
    "logicalParts": [
      {
        "name": "P",
        "globalProperties": [
          ["G1", "1"],
          ["G2", "2"],
          ["G3", "3"],
          ["G4", "4"],
          ["G5", "5"],
          ["G6", "6"],
          ["G7", "7"],
          ["G8", "8"],
          ["G9", "9"]
        ],
        "firstPartRow": 3,
        "table": "TABLE1"
      }
    ]
  }
}
)"},
        {"templates and default part names", 0,
         R"({
  "templates": {
    "ZNT/Ptf/PtfProperty": [
      {"name": "KIND", "value": "IC", "context": "1"},
      {"name": "CODE", "value": "", "context": "0"}
    ],
    "Other/Node": []
  },
  "partTable": {
    "file": "d.ptf",
    "overwrite": true,
    "defaultPartNames": [["name", "x"], ["ABC", "1"], ["DEF", "2"]]
  }
}
)"},
        {"default part names too many for one line", 0,
         R"({
  "partTable": {
    "file": "d.ptf",
    "overwrite": true,
    "defaultPartNames": [
      ["name"],
      ["A1"],
      ["A2"],
      ["A3"],
      ["A4"],
      ["A5"],
      ["A6"],
      ["A7"],
      ["A8"]
    ]
  }
}
)"},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::vector<std::string> tables = writeTables(dir, c.tables);
        // The marks are replaced before loading because the loader opens the tables, and the
        // result is also the expected text, with the real paths in it.
        const std::string text = withTables(c.text, tables);
        const Job job = JobLoader().loadText(text, "job.json");
        EXPECT_EQ(JobWriter::text(job, tables), text) << c.what;
    }
}

// What the loader makes of a written job is the job written: the values stand where they were.
TEST(JobWriter, TheJobLoadedHoldsTheValuesWritten)
{
    const TempDir dir;
    const std::vector<std::string> tables = writeTables(dir, 1);
    Job written;
    written.globalData = {{"separationChar", "'"}};
    // The inner values are name, value and context in this order, as the checks on the loaded job
    // show.
    written.templates = {{"ZNT/Ptf/PtfProperty", {{"KIND", "IC", "1"}}}};
    written.partTable.emplace();
    written.partTable->file = "out.ptf";
    written.partTable->overwrite = true;
    written.partTable->logicalParts.emplace();
    // No table is set here: the writer takes the path from tables, and the loaded part then has
    // the cells of that file. injectedColumns stays unset too and must come back unset, not as an
    // empty range.
    Job::LogicalPart part;
    part.name = "P";
    part.globalProperties = Job::NameValues{{"CLASS", "IC"}};
    part.keyColumns = Job::ColumnRange{2, 3};
    part.additionalColumns = Job::ColumnRange{-4, -1};
    part.firstPartRow = 5;
    written.partTable->logicalParts->push_back(std::move(part));
    written.partTable->defaultPartNames =
        Job::DefaultPartNames{Job::DefaultPartNames::Shape::Rows, "", {{"name"}, {"ABC"}}};

    const Job loaded = JobLoader().loadText(JobWriter::text(written, tables), "job.json");
    EXPECT_EQ(loaded.globalData, written.globalData);
    ASSERT_EQ(loaded.templates.size(), 1U);
    EXPECT_EQ(loaded.templates[0].path, "ZNT/Ptf/PtfProperty");
    ASSERT_EQ(loaded.templates[0].properties.size(), 1U);
    EXPECT_EQ(loaded.templates[0].properties[0].value, "IC");
    EXPECT_EQ(loaded.templates[0].properties[0].context, "1");
    // The ASSERT checks come before the optional or the list is accessed, since a missing section
    // would otherwise be read as if it were there.
    ASSERT_TRUE(loaded.partTable);
    EXPECT_EQ(loaded.partTable->file, std::optional<std::string>("out.ptf"));
    EXPECT_TRUE(loaded.partTable->overwrite);
    ASSERT_TRUE(loaded.partTable->logicalParts);
    ASSERT_EQ(loaded.partTable->logicalParts->size(), 1U);
    const Job::LogicalPart& back = loaded.partTable->logicalParts->front();
    EXPECT_EQ(back.name, "P");
    EXPECT_EQ(back.globalProperties, std::optional<Job::NameValues>(Job::NameValues{{"CLASS", "IC"}}));
    ASSERT_TRUE(back.keyColumns);
    EXPECT_EQ(back.keyColumns->start, 2);
    EXPECT_EQ(back.keyColumns->end, 3);
    EXPECT_FALSE(back.injectedColumns);
    ASSERT_TRUE(back.additionalColumns);
    EXPECT_EQ(back.additionalColumns->start, -4);
    EXPECT_EQ(back.additionalColumns->end, -1);
    EXPECT_EQ(back.firstPartRow, 5);
    // The CSV file has two rows, and x1 in row 1, column 2 shows that the table was read through
    // the path the writer put in.
    ASSERT_EQ(back.table->getRowCount(), 2U);
    EXPECT_EQ(cellOf(*back.table, 1, 2), "x1");
    ASSERT_TRUE(loaded.partTable->defaultPartNames);
    EXPECT_EQ(loaded.partTable->defaultPartNames->shape, Job::DefaultPartNames::Shape::Rows);
    EXPECT_EQ(loaded.partTable->defaultPartNames->rows, written.partTable->defaultPartNames->rows);
}

// What stands on one line: an object of at most four texts (the global data), a list of at most
// eight texts or rows of texts (the default part names); one more, and each member or element has
// a line of its own.
TEST(JobWriter, ShortObjectsAndListsStandOnOneLine)
{
    // Zero rows leave defaultPartNames unset, so the member is missing from the text instead of
    // being an empty list. The job has no logical parts, so the list of table paths may be empty.
    const auto textOf = [](std::size_t globals, std::size_t rows) {
        Job job;
        for (std::size_t i = 1; i <= globals; ++i) {
            job.globalData.emplace_back("K" + std::to_string(i), "v");
        }
        job.partTable.emplace();
        job.partTable->file = "f.ptf";
        if (rows > 0) {
            job.partTable->defaultPartNames.emplace();
            job.partTable->defaultPartNames->shape = Job::DefaultPartNames::Shape::Rows;
            for (std::size_t i = 1; i <= rows; ++i) {
                job.partTable->defaultPartNames->rows.push_back({"N" + std::to_string(i)});
            }
        }
        return JobWriter::text(job, {});
    };
    // Ends without a line break, so that a test can close the section or go on with a comma and
    // another member. The overwrite value is false because textOf does not set it.
    const std::string section = "  \"partTable\": {\n    \"file\": \"f.ptf\",\n    \"overwrite\": false";
    // Four members still fit on one line and the fifth below breaks them all up; the lists further
    // down do the same at eight and nine. Both sides of each limit are tested, so a limit moved by
    // one fails here.
    EXPECT_EQ(textOf(4, 0), "{\n  \"globalData\": {\"K1\": \"v\", \"K2\": \"v\", \"K3\": \"v\", \"K4\": \"v\"},\n" +
                                section + "\n  }\n}\n");
    EXPECT_EQ(textOf(5, 0), "{\n  \"globalData\": {\n    \"K1\": \"v\",\n    \"K2\": \"v\",\n    \"K3\": \"v\",\n"
                            "    \"K4\": \"v\",\n    \"K5\": \"v\"\n  },\n" +
                                section + "\n  }\n}\n");
    EXPECT_EQ(textOf(0, 8),
              "{\n" + section +
                  ",\n    \"defaultPartNames\": [[\"N1\"], [\"N2\"], [\"N3\"], [\"N4\"], [\"N5\"], [\"N6\"], "
                  "[\"N7\"], [\"N8\"]]\n  }\n}\n");
    std::string nine;
    for (int i = 1; i <= 9; ++i) {
        // The comma and the line break go before each row but the first, so the last row ends
        // without a comma, as JSON demands.
        nine += std::string(i == 1 ? "" : ",\n") + "      [\"N" + std::to_string(i) + "\"]";
    }
    EXPECT_EQ(textOf(0, 9), "{\n" + section + ",\n    \"defaultPartNames\": [\n" + nine + "\n    ]\n  }\n}\n");
}
