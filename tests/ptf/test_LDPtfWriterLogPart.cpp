/*
 * Checks the blocks that LDPtfWriter writes for logical parts. Layouts are turned into parts, the
 * parts go into a list, and the written file is compared with golden files or with what
 * LogicalPartBlock makes directly. Writing can change a part's table, so tests that compare
 * separate runs make their parts anew from the layout.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "LDUtil.h"
#include "LogicalPartBlock.h"
#include "PtfTestParts.h"
#include "TempDir.h"

namespace {

// Each call makes fresh parts and writes them into one file, where the blocks of all layouts end
// up whatever file name a layout carries.
std::string writeBlocks(const std::vector<PartLayout>& layouts)
{
    std::vector<LDPtfLogPart*> parts;
    for (const PartLayout& layout : layouts) {
        parts.push_back(makePart(layout));
    }
    std::unique_ptr<LBListOb> list(newPartList(parts));
    TempDir dir;
    return writeIntoOneFile(list.get(), nullptr, dir.file("parts.ptf"));
}

class PtfLogPartBlock : public PtfWriterTest {};

TEST_F(PtfLogPartBlock, SamplePartsMatchTheirFilesByteForByte)
{
    struct Case {
        const char* golden;
        PartLayout layout;
    };
    const std::vector<Case> cases = {
        {"ptf_res0402.ptf", res0402()},
        {"ptf_drv.ptf", drv()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matchesGolden(c.golden, writeBlocks({c.layout})));
    }
}

TEST_F(PtfLogPartBlock, CommentRepeatingTheRowNameIsClearedInTheHostTable)
{
    // The pointer is kept beside the list so that the table can be looked at after writing.
    LDPtfLogPart* part = makePart(res0402());
    std::unique_ptr<LBListOb> list(newPartList({part}));
    TempDir dir;
    LDPtfWriter writer(list.get(), nullptr);
    LBStatus status;
    LBString path(dir.file("res.ptf").c_str());
    ASSERT_TRUE(writer.init(&path, false, &status));

    writer.writePtfFile(&status);
    // The comment in row 4 goes, while the differing comment in row 5 and the neighbouring cell in
    // row 4 stay.
    EXPECT_EQ(cellOf(*part, 4, 1), "");
    EXPECT_EQ(cellOf(*part, 5, 1), "pull-up");
    EXPECT_EQ(cellOf(*part, 4, 2), "22K");

    // A second block of the same part finds the comment gone and is the same.
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    const std::vector<std::string> lines = linesOf(writer);
    // Each write adds a header, the block and the end line, so two writes give 6 lines with the
    // blocks at 1 and 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], lines[1]);
    EXPECT_TRUE(matchesGolden("ptf_res0402.ptf", readFile(path.getChar())));
}

// The writer hands its settings, read from the host's global data, to each block: the block is the
// one the layout makes with those settings. Settings that are not configured, or empty, are "'"
// and "|".
TEST_F(PtfLogPartBlock, SettingsFromTheGlobalDataReachTheBlock)
{
    struct Case {
        const char* separation;  // configured, or null
        const char* delimiter;
        const char* usedSeparation;
        const char* usedDelimiter;
    };
    const std::vector<Case> cases = {
        {"<<", "::", "<<", "::"},
        {"\xC3\xA9", "\xE2\x80\x96", "\xC3\xA9", "\xE2\x80\x96"},
        {"", "", "'", "|"},
        {nullptr, nullptr, "'", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usedSeparation + std::string(" ") + c.usedDelimiter);
        LDUtil::clearGlobalData();
        if (c.separation != nullptr) {
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", c.separation);
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfDelimiterChar", c.delimiter);
        }
        // This part serves the expected block alone; writeBlocks makes another, so the writer
        // never meets a table that append has already worked on.
        std::unique_ptr<LDPtfLogPart> part(makePart(res0402()));
        std::string block;
        LogicalPartBlock(LBString(c.usedSeparation), LBString(c.usedDelimiter)).append(part.get(), block);
        EXPECT_EQ(writeBlocks({res0402()}), fileWithBlocks({block}));
    }
}

TEST_F(PtfLogPartBlock, BlocksFollowOneAnotherInListOrder)
{
    const std::string drvBlock = goldenBlock("ptf_drv.ptf");
    const std::string resBlock = goldenBlock("ptf_res0402.ptf");
    // The same layout at both ends shows that equal blocks are neither merged nor sorted.
    EXPECT_EQ(writeBlocks({drv(), res0402(), drv()}), fileWithBlocks({drvBlock, resBlock, drvBlock}));
}

}  // namespace
