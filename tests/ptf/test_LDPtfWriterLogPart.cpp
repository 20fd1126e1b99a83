#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Golden.h"
#include "LDUtil.h"
#include "PtfTestParts.h"
#include "TempDir.h"

namespace {

std::string blanks(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// A block without global properties: the PART line, the header line and the part row lines.
std::string plainBlock(const std::string& name, const std::string& header, const std::vector<std::string>& rows)
{
    std::string block = "PART '" + name + "'\n\n" + kSeparator + "\n" + header + "\n" + kSeparator + "\n";
    for (const std::string& row : rows) {
        block += row + "\n";
    }
    return block + "\nEND_PART\n";
}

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
    LDPtfLogPart* part = makePart(res0402());
    std::unique_ptr<LBListOb> list(newPartList({part}));
    TempDir dir;
    LDPtfWriter writer(list.get(), nullptr);
    LBStatus status;
    LBString path(dir.file("res.ptf").c_str());
    ASSERT_TRUE(writer.init(&path, false, &status));

    writer.writePtfFile(&status);
    EXPECT_EQ(cellOf(*part, 4, 1), "");
    EXPECT_EQ(cellOf(*part, 5, 1), "pull-up");
    EXPECT_EQ(cellOf(*part, 4, 2), "22K");

    // A second block of the same part finds the comment gone and is the same.
    writer.writePtfFile(&status);
    EXPECT_TRUE(statusIsClean(status));
    const std::vector<std::string> lines = linesOf(writer);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], lines[1]);
    EXPECT_TRUE(matchesGolden("ptf_res0402.ptf", readFile(path.getChar())));
}

TEST_F(PtfLogPartBlock, LaysOutEveryShapeOfTable)
{
    struct Case {
        const char* name;
        PartLayout layout;
        std::string expected;
        const char* separation = nullptr;  // global data settings, when given
        const char* delimiter = nullptr;
    };
    std::vector<Case> cases;

    {
        // A value without comment that sets the last key column's width gets 5 blanks of closing
        // pad, one that sets another key column's width 2.
        Case c{"closing pad", {}, ""};
        c.layout.name = "P";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 3};
        c.layout.rows = {{"", "", "A", "B"}, {"", "", "", ""}, {"", "", "", ""},
                       {"", "", "LONGVAL", "X"}, {"", "", "Y", "LONGER1"}};
        c.expected = plainBlock("P", ":'A'" + blanks(8) + "|'B'" + blanks(11) + ";",
                                {" 'LONGVAL'" + blanks(2) + "|'X'" + blanks(11),
                                 " 'Y'" + blanks(8) + "|'LONGER1'" + blanks(5)});
        cases.push_back(c);
    }
    {
        // Marks "O" and "o" make a key optional, others do not; only an optional key's default
        // counts in row 1, and row 2 never widens a key column. No part row follows row 2.
        Case c{"optional marks", {}, ""};
        c.layout.name = "M";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 6};
        c.layout.rows = {{"", "", "K1", "K2", "K3", "K4", "K5"},
                       {"", "", "", "'d'", "xxxxxxxxxxxxxxxxxxxx", "", ""},
                       {"", "", "O", "o", "OO", " O", "LONGMARKTEXT"}};
        c.expected = plainBlock("M",
                                ":'K1'(OPT)" + blanks(4) + "|'K2'(OPT='d')" + blanks(3) + "|'K3'" + blanks(2) +
                                    "|'K4'" + blanks(2) + "|'K5'" + blanks(2) + ";",
                                {});
        cases.push_back(c);
    }
    {
        // Key and injected texts lose one pair of quotes; comments and additional names and values
        // keep theirs. Rows 1 and 2 widen injected columns.
        Case c{"quotes and sections", {}, ""};
        c.layout.name = "Q";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 4};
        c.layout.hasAdditional = true;
        c.layout.additional = {5, 6};
        c.layout.rows = {{"", "", "'KEY'", "\"INJ\"", "I2", "'ADD'", "B"},
                       {"", "", "", "LONGROW1TEXT", "", "", ""},
                       {"", "", "", "", "ROW2", "", ""},
                       {"", "'c'", "'v'", "\"w\"", "z", "'a'", "\"b\""}};
        c.expected = plainBlock("Q", ":'KEY'" + blanks(8) + " = 'INJ'" + blanks(13) + "|'I2'" + blanks(6) + ";",
                                {" 'v' (~'c')" + blanks(3) + " = 'w'" + blanks(13) + "|'z'" + blanks(5) +
                                 ": 'ADD' = ''a'', B = '\"b\"'"});
        cases.push_back(c);
    }
    {
        Case c{"multi-byte values", {}, ""};
        c.layout.name = "U";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.layout.rows = {{"", "", "VAL", "TOL"}, {"", "", "", ""}, {"", "", "", ""},
                       {"", "", "10k\xCE\xA9", "\xC2\xB1" "5%"}, {"", "", "1k", "1%"}};
        c.expected = plainBlock("U", ":'VAL'" + blanks(6) + " = 'TOL'" + blanks(4) + ";",
                                {" '10k\xCE\xA9'" + blanks(5) + " = '\xC2\xB1" "5%'" + blanks(2),
                                 " '1k'" + blanks(7) + " = '1%'" + blanks(3)});
        cases.push_back(c);
    }
    {
        Case c{"columns from 200 on", {}, ""};
        c.layout.name = "W";
        c.layout.hasKeys = true;
        c.layout.keys = {200, 201};
        c.layout.hasInjected = true;
        c.layout.injected = {202, 202};
        c.layout.sparseRows = {{{200, "A"}, {201, "B"}, {202, "I"}},
                             {},
                             {},
                             {{200, "VERYLONGVALUE"}, {201, "x"}, {202, "y"}},
                             {{200, "s"}, {201, "t"}, {202, "LONGINJECTED"}}};
        c.expected = plainBlock("W", ":'A'" + blanks(14) + "|'B'" + blanks(5) + " = 'I'" + blanks(15) + ";",
                                {" 'VERYLONGVALUE'" + blanks(2) + "|'x'" + blanks(5) + " = 'y'" + blanks(13),
                                 " 's'" + blanks(14) + "|'t'" + blanks(5) + " = 'LONGINJECTED'" + blanks(2)});
        cases.push_back(c);
    }
    {
        // Negative columns read as empty cells and get no width, the closing pad included.
        Case c{"negative columns", {}, ""};
        c.layout.name = "N";
        c.layout.hasKeys = true;
        c.layout.keys = {-2, -1};
        c.layout.hasInjected = true;
        c.layout.injected = {2, 2};
        c.layout.hasAdditional = true;
        c.layout.additional = {-3, -1};
        c.layout.rows = {{"", "", "I"}, {"", "", ""}, {"", "", ""}, {"", "", "v"}, {"", "keep", "w"}};
        c.expected = plainBlock("N", ":''|'' = 'I'" + blanks(4) + ";",
                                {" ''|'' = 'v'" + blanks(2), " ''|'' (~keep) = 'w'" + blanks(2)});
        cases.push_back(c);
    }
    {
        Case c{"table of one row", {}, ""};
        c.layout.name = "F";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.layout.rows = {{"", "", "K", "J"}};
        c.expected = plainBlock("F", ":'K'" + blanks(2) + " = 'J'" + blanks(4) + ";", {});
        cases.push_back(c);
    }
    {
        Case c{"table without rows", {}, ""};
        c.layout.name = "E";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.expected = plainBlock("E", ":''" + blanks(2) + " = ''" + blanks(4) + ";", {});
        cases.push_back(c);
    }
    {
        // Without key properties a part row's key section is the blank and the comment, unpadded.
        Case c{"no key properties", {}, ""};
        c.layout.name = "K0";
        c.layout.hasInjected = true;
        c.layout.injected = {2, 2};
        c.layout.hasAdditional = true;
        c.layout.additional = {3, 3};
        c.layout.rows = {{"", "", "I", "A"}, {"", "", "", ""}, {"", "", "", ""},
                       {"", "note", "v", "x"}, {"", "", "w", ""}};
        c.expected = plainBlock("K0", ": = 'I'" + blanks(4) + ";",
                                {"  (~note) = 'v'" + blanks(2) + ": A = 'x'", "  = 'w'" + blanks(2)});
        cases.push_back(c);
    }
    {
        // A key range whose start lies beyond its end holds no column and gets no closing pad,
        // although its end column has a width as an injected column.
        Case c{"key range without columns", {}, ""};
        c.layout.name = "K1";
        c.layout.hasKeys = true;
        c.layout.keys = {4, 3};
        c.layout.hasInjected = true;
        c.layout.injected = {3, 3};
        c.layout.rows = {{"", "", "", "INJ"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", "v"}};
        c.expected = plainBlock("K1", ": = 'INJ'" + blanks(4) + ";", {"  = 'v'" + blanks(4)});
        cases.push_back(c);
    }
    {
        // A comment of blanks is measured but not written.
        Case c{"comment of blanks", {}, ""};
        c.layout.name = "B";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.rows = {{"", "", "K"}, {"", "", ""}, {"", "", ""}, {"", " \t", "v"}};
        c.expected = plainBlock("B", ":'K'" + blanks(7) + ";", {" 'v'" + blanks(7)});
        cases.push_back(c);
    }
    {
        Case c{"percent signs", {}, ""};
        c.layout.name = "P%s";
        c.layout.hasGlobals = true;
        c.layout.globals = {{"N%n", "%s%d"}};
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.hasAdditional = true;
        c.layout.additional = {3, 3};
        c.layout.rows = {{"", "", "K%", "A%s"}, {"", "", "", ""}, {"", "", "", ""}, {"", "%n", "%s", "100%"}};
        c.expected = "PART 'P%s'\nN%n = %s%d \n\n" + kSeparator + "\n:'K%'" + blanks(7) + ";\n" + kSeparator +
                     "\n '%s' (~%n)" + blanks(1) + ": A%s = '100%'\n\nEND_PART\n";
        cases.push_back(c);
    }
    {
        // Row 3 lies before the first part row: it widens the column but is not written.
        Case c{"rows before the first part row", {}, ""};
        c.layout.name = "S";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.startRow = 4;
        c.layout.rows = {{"", "", "K"}, {"", "", ""}, {"", "", ""}, {"", "", "MUCHLONGER"}, {"", "", "a"}};
        c.expected = plainBlock("S", ":'K'" + blanks(14) + ";", {" 'a'" + blanks(14)});
        cases.push_back(c);
    }
    for (int startRow : {-1, INT_MIN}) {
        // A negative first part row lies past the last row when compared unsigned: no part rows,
        // while the part rows are measured as ever.
        Case c{"negative first part row", {}, ""};
        c.layout.name = "R";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 2};
        c.layout.startRow = startRow;
        c.layout.rows = {{"", "", "K"}, {"", "", "d"}, {"", "", ""}, {"", "", "value"}};
        c.expected = plainBlock("R", ":'K'" + blanks(9) + ";", {});
        cases.push_back(c);
    }
    {
        // Settings of several characters are used whole; the PART line keeps "'".
        Case c{"settings of several characters", {}, "", "<<", "::"};
        c.layout.name = "S";
        c.layout.hasKeys = true;
        c.layout.keys = {2, 3};
        c.layout.hasInjected = true;
        c.layout.injected = {4, 4};
        c.layout.rows = {{"", "", "K", "L", "J"}, {"", "", "", "d", ""}, {"", "", "", "O", ""}, {"", "", "a", "b", "c"}};
        c.expected = plainBlock("S", ":<<K<<::<<L<<(OPT=<<d<<) = <<J<<" + blanks(4) + ";",
                                {" <<a<< ::<<b<<" + blanks(8) + " = <<c<< "});
        cases.push_back(c);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LDUtil::clearGlobalData();
        if (c.separation != nullptr) {
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", c.separation);
        }
        if (c.delimiter != nullptr) {
            LDUtil::setGlobalData("ZNT/Import/Csv/PtfDelimiterChar", c.delimiter);
        }
        EXPECT_EQ(writeBlocks({c.layout}), fileWithBlocks({c.expected}));
    }
}

TEST_F(PtfLogPartBlock, BlocksFollowOneAnotherInListOrder)
{
    const std::string drvBlock = goldenBlock("ptf_drv.ptf");
    const std::string resBlock = goldenBlock("ptf_res0402.ptf");
    EXPECT_EQ(writeBlocks({drv(), res0402(), drv()}), fileWithBlocks({drvBlock, resBlock, drvBlock}));
}

}  // namespace
