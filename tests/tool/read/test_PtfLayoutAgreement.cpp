// The writer's block layout, the reader and the job builder measure the same texts alike: for each
// table, the widths that the writer pads the block to are the ones the reader finds in its lines,
// the reader measures the part rows' texts as the writer does, and the table that the builder makes
// from the reading measures to the same widths, so that the writer lays it out into the same block.
// Everything in memory: no file is written or read.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Job.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "LogicalPartBlock.h"
#include "PartTableSection.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "PtfModel.h"

using scrivix::host::PartTableSection;
using scrivix::ptf::PtfFileReader;
using scrivix::ptf::PtfModel;

namespace {

// A part P of two key columns, 2 and 3, and one injected column, 4; column 1 holds the comments.
struct PartRow {
    std::string comment;
    std::string key;
    std::string lastKey;
    std::string injected;
};

struct Texts {
    std::string keyName = "K1";
    std::string lastKeyName = "K2";
    std::string lastKeyDefault;
    std::string lastKeyMark;
    std::string injectedName = "INJ";
    std::vector<PartRow> rows;
};

std::unique_ptr<LDPtfLogPart> partOf(const Texts& texts)
{
    auto table = std::make_unique<LBTableEx>();
    table->addRow({"", "", texts.keyName, texts.lastKeyName, texts.injectedName});
    table->addRow({"", "", "", texts.lastKeyDefault, ""});
    table->addRow({"", "", "", texts.lastKeyMark, ""});
    for (const PartRow& row : texts.rows) {
        table->addRow({"", row.comment, row.key, row.lastKey, row.injected});
    }
    auto part = std::make_unique<LDPtfLogPart>("P");
    part->setKeyPropRange(2, 3);
    part->setInjectedPropRange(4, 4);
    part->setPartRowTable(table.release());
    return part;
}

std::string blockOf(LDPtfLogPart& part)
{
    const LBString separation("'");
    const LBString delimiter("|");
    std::string block;
    LogicalPartBlock(separation, delimiter).append(&part, block);
    return block;
}

// The file of one block, as the writer frames it.
std::string fileOf(const std::string& block) { return "FILE_TYPE = MULTI_PHYS_TABLE;\n\n" + block + "\nEND.\n\n"; }

struct Case {
    const char* name;
    Texts texts;
    // Of the two key columns and the injected one: the widths of the block, and what the part rows
    // alone measure (the header's names and defaults are measured too, by the writer and the
    // builder).
    std::vector<long long> widths;
    std::vector<long long> rowMeasures;
};

TEST(PtfLayoutAgreement, WriterReaderAndBuilderMeasureTheSameTexts)
{
    const std::vector<Case> cases = {
        // 10K + 3; 1%(~) + 3; R-0001 + 3.
        {"plain texts", {"K1", "K2", "", "", "INJ", {{"", "10K", "1%", "R-0001"}}}, {6, 8, 9}, {6, 8, 9}},
        {"the comment counts in the last key column",
         {"K1", "K2", "", "", "INJ", {{"pull-up", "10K", "5%", "R"}}},
         {6, 15, 6},
         {6, 15, 4}},
        {"the widest text of a column sets its width",
         {"K1", "K2", "", "", "INJ", {{"", "A", "1%", "R-1"}, {"c", "ABCDEFG", "5%", "R-22"}, {"", "AB", "1%", "R"}}},
         {10, 9, 7},
         {10, 9, 7}},
        // TOL(OPT = 5% + 3, where the row measures 1%(~) + 3.
        {"an optional key with its default",
         {"K1", "TOL", "5%", "o", "INJ", {{"", "10K", "1%", "R"}}},
         {6, 15, 6},
         {6, 8, 4}},
        // SPEED(OPT =  + 3.
        {"an optional key without a default",
         {"K1", "SPEED", "", "O", "INJ", {{"", "SOIC", "FAST", "X-11"}}},
         {7, 15, 7},
         {7, 10, 7}},
        // PART_NUMBER + 3.
        {"a header name wider than the rows",
         {"K1", "K2", "", "", "PART_NUMBER", {{"", "1", "2", "R-1"}}},
         {5, 7, 14},
         {4, 7, 6}},
        // é10 and réglé count 3 and 5 characters; Ωmega-1 7; ±5% 3.
        {"characters, not bytes",
         {"K1", "TOL", "±5%", "O", "INJ", {{"réglé", "é10", "1%", "Ωmega-1"}}},
         {6, 16, 10},
         {6, 13, 10}},
        // The comment repeats P-10K,1% but for case: the writer clears it and measures 1%(~).
        {"a comment that repeats the row name",
         {"K1", "K2", "", "", "INJ", {{"p-10k,1%", "10K", "1%", "R"}}},
         {6, 8, 6},
         {6, 8, 4}},
        // The cell '10K' shows 10K and measures 5 + 3; its row name P-'10K',1% is not the comment,
        // which the builder keeps by giving the key a cell as long.
        {"a quoted key cell beside a comment that repeats what the row shows",
         {"K1", "K2", "", "", "INJ", {{"P-10K,1%", "'10K'", "1%", "R"}}},
         {8, 16, 6},
         {6, 16, 4}},
        // The cell "'R'" shows 'R' and measures 5 + 3: the shortest cell that shows 'R'.
        {"a text in quotes", {"K1", "K2", "", "", "INJ", {{"", "1", "2", "\"'R'\""}}}, {5, 7, 8}, {4, 7, 6}},
        {"empty texts", {"", "", "", "", "", {{"", "", "", ""}}}, {3, 6, 3}, {3, 6, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = blockOf(*partOf(c.texts));

        const std::string file = fileOf(block);
        const PtfFileReader reader(file, "case.ptf");
        const PtfModel model = reader.read(PtfModel::Marks());
        ASSERT_TRUE(model.problems.empty()) << model.problems.front().text << "\n" << block;
        ASSERT_EQ(model.logicalBlocks.size(), 1u);
        const PtfModel::LogicalBlock& read = model.logicalBlocks.front();
        ASSERT_EQ(read.widths.size(), c.widths.size()) << block;
        for (std::size_t column = 0; column < c.widths.size(); ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            EXPECT_EQ(read.widths[column].pinned(), c.widths[column]) << block;
            EXPECT_EQ(read.measured[column], c.rowMeasures[column]) << block;
        }

        std::vector<PtfModel::Problem> problems;
        scrivix::read::BuiltJob built = scrivix::read::buildJob(model, "case.ptf", problems);
        EXPECT_TRUE(problems.empty());
        ASSERT_FALSE(built.fault);
        EXPECT_EQ(built.widened, 0u) << "the builder's cells measure narrower than the block's columns";
        const std::unique_ptr<LDPtfLogPart> rebuilt(
            PartTableSection::makeLogicalPart(std::move(built.job.partTable->logicalParts->front())));
        EXPECT_EQ(blockOf(*rebuilt), block);
    }
}

}  // namespace
