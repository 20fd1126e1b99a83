// The edits that people make by hand to a file that `scrivix run` wrote, read as every command reads
// a file (in process): each edited file gives the cells expected, the lines that the job writes
// otherwise are named, and the job writes the file again exactly only where nothing was edited.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtfModel.h"
#include "ReadingChoice.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::ptf::PtfModel;
using scrivix::read::chooseReading;
using scrivix::read::ChosenReading;

namespace {

const std::string rule = "{" + std::string(88, '=') + "}";

// What `scrivix run` writes for a part of two key and two injected columns, two additional ones and
// a comment.
const std::string written = "FILE_TYPE = MULTI_PHYS_TABLE;\n"
                            "\n"
                            "PART 'RES'\n"
                            "\n" +
                            rule +
                            "\n"
                            ":'VALUE'  |'TOL'         = 'PART_NUMBER'    |'JEDEC_TYPE'    ;\n" +
                            rule +
                            "\n"
                            " '10K'    |'1%'          = 'R-0001'       |'R0402'       : DESCR = 'THIN FILM'\n"
                            " '22K'    |'5%' (~fine)  = 'R-0002'       |'R0402'       : SUPPLIER = 'S1'\n"
                            "\n"
                            "END_PART\n"
                            "\n"
                            "END.\n"
                            "\n";

const std::string secondRow = " '22K'    |'5%' (~fine)  = 'R-0002'       |'R0402'       : SUPPLIER = 'S1'";
// The second row's cells as rowOf gives them: the line kept whole, the comment, the key texts, the
// injected texts, then the additional pairs.
const std::string secondCells = "|fine|22K|5%|R-0002|R0402|SUPPLIER=S1";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The cells of a part row as the reading holds them, "|" between them: column 0 (a line that could
// not be split), the comment, the key and the injected texts, then NAME=VALUE for each additional
// pair in the line's order.
std::string rowOf(const PtfModel::LogicalBlock& block, std::size_t row)
{
    const std::size_t texts = 2 + block.keys.size() + block.injected.size();
    std::string cells;
    for (std::size_t c = 0; c < texts; ++c) {
        cells += (c == 0 ? "" : "|") + std::string(block.rows.cell(row, c));
    }
    const PtfModel::Pairs pairs = block.pairs[row];
    for (std::size_t p = 0; p < pairs.count; ++p) {
        cells += "|" + block.additionalNames[block.pairNames[pairs.first + p]] + "=" +
                 std::string(block.rows.cell(row, texts + p));
    }
    return cells;
}

std::string messagesOf(const ChosenReading& reading)
{
    std::string lines;
    for (const ToolError& message : reading.messages) {
        lines += message.line() + "\n";
    }
    return lines;
}

const std::string marksTaken = "scrivix: f.ptf: read with the separation character \"'\" and the delimiter \"|\", "
                               "which --separation and --delimiter set\n";
const std::string notExactly = "not written again exactly: ";
const std::string blanksAtTheEnd = notExactly + "blanks at the end of the line, which the writer does not write\n";
const std::string differsFromHere = "the job writes this line differently from here\n";

}  // namespace

TEST(ToolReadHandEdits, EachEditIsReadWithTheCellsExpectedAndItsLinesNamed)
{
    struct Edit {
        const char* what;
        std::string from;  // the first place of this text in the written file
        std::string to;    // is edited to this
        std::string messages;
        std::string cells = secondCells;  // of the second part row, or the row named by row
        std::size_t row = 1;
    };
    const std::string tabNamed = notExactly + "a tab, where the writer writes a blank\n";
    const std::vector<Edit> edits = {
        {"nothing", "", "", ""},
        // The pairs are read by their own ": " and " = ", whatever the padding before them.
        {"no blank before the pairs", "'R0402'       : SUPPLIER", "'R0402': SUPPLIER",
         "scrivix: f.ptf:9:51: " + differsFromHere},
        {"one blank before the pairs", "'R0402'       : SUPPLIER", "'R0402' : SUPPLIER",
         "scrivix: f.ptf:9:52: " + differsFromHere},
        {"twelve blanks before the pairs", "'R0402'       : SUPPLIER", "'R0402'            : SUPPLIER",
         "scrivix: f.ptf:9:58: " + differsFromHere},
        {"a header entry widened by hand", "'JEDEC_TYPE'    ;", "'JEDEC_TYPE'          ;",
         "scrivix: f.ptf:6:62: " + differsFromHere},
        {"a row added by hand with padding of its own", secondRow + "\n",
         secondRow + "\n '4.7K' |'5%' = 'R-0003' |'R0402' : SUPPLIER = 'S2', DESCR = 'x'\n",
         "scrivix: f.ptf:10:9: " + differsFromHere, "||4.7K|5%|R-0003|R0402|SUPPLIER=S2|DESCR=x", 2},
        // Tabs are padding, as the blanks that they stand for; a text keeps its own.
        {"a tab as padding", " '22K'    |", " '22K'\t|", "scrivix: f.ptf:9:7: " + tabNamed},
        {"tabs for the blanks before the injected section", "(~fine)  = 'R-0002'", "(~fine)\t\t= 'R-0002'",
         "scrivix: f.ptf:9:24: " + tabNamed},
        {"a tab in a text", "'R-0002'  ", "'R-\t002'  ", "", "|fine|22K|5%|R-\t002|R0402|SUPPLIER=S1"},
        {"a tab in the header line", ":'VALUE'  |", ":'VALUE'\t|", "scrivix: f.ptf:6:9: " + tabNamed,
         "||10K|1%|R-0001|R0402|DESCR=THIN FILM", 0},
        {"a part row that starts with a tab", "\n '22K'", "\n\t'22K'",
         "scrivix: f.ptf:9:1: " + notExactly + "the part row starts with a tab, where the writer writes a blank\n"},
        // Rows that the writer's syntax does not split are read as far as they show their cells.
        {"a part row without its first blank", "\n '22K'", "\n'22K'",
         "scrivix: f.ptf:9:1: " + notExactly + "a part row starts with a blank\n"},
        {"a part row without its last injected entry", "'R-0002'       |'R0402'       : SUPPLIER",
         "'R-0002'       : SUPPLIER",
         "scrivix: f.ptf:9:43: " + notExactly + "expected the delimiter \"|\" and the next injected entry\n",
         "|fine|22K|5%|R-0002||SUPPLIER=S1"},
        {"a part row without its last key entry", " '22K'    |'5%' (~fine)  =", " '22K' (~fine)  =",
         "scrivix: f.ptf:9:48: " + notExactly + "expected \" = \" and the injected entries\n",
         "|fine|22K||R-0002|R0402|SUPPLIER=S1"},
        {"a comment without its \")\"", "(~fine)  =", "(~fine  =",
         "scrivix: f.ptf:9:19: " + notExactly + "the comment that \" (~\" opens is not closed by \")\"\n"},
        // A line that is no part row keeps its text in the row, where the job writes it again: as its
        // comment, which fits the last key column here.
        {"a line of braces among the part rows", secondRow + "\n", "{ x }\n" + secondRow + "\n",
         "scrivix: f.ptf:9:1: " + notExactly + "a part row starts with a blank\n", "{ x }|{ x }||||", 1},
        // The frame's lines: trailing tabs are read as trailing blanks.
        {"a tab after the PART line", "PART 'RES'\n", "PART 'RES'\t\n", "scrivix: f.ptf:3:11: " + blanksAtTheEnd},
        {"a tab after the header line", "'JEDEC_TYPE'    ;\n", "'JEDEC_TYPE'    ;\t\n",
         "scrivix: f.ptf:6:63: " + blanksAtTheEnd},
        {"a tab after END_PART", "END_PART\n", "END_PART\t\n", "scrivix: f.ptf:11:9: " + blanksAtTheEnd},
        {"one more empty line after END.", "END.\n\n", "END.\n\n\n",
         "scrivix: f.ptf:15:1: " + notExactly + "an empty line that the writer does not write\n"},
        {"two blanks after PART", "PART 'RES'", "PART  'RES'",
         "scrivix: f.ptf:3:6: " + notExactly + "blanks before the part name, which the writer does not write\n"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string text = edit.from.empty() ? written : replaced(written, edit.from, edit.to);
        const ChosenReading reading = chooseReading(text, "f.ptf", std::nullopt, std::nullopt);
        EXPECT_EQ(reading.exact, edit.messages.empty());
        EXPECT_EQ(messagesOf(reading), edit.messages.empty() ? "" : marksTaken + edit.messages);
        ASSERT_EQ(reading.model.logicalBlocks.size(), 1U);
        const PtfModel::LogicalBlock& block = reading.model.logicalBlocks.front();
        EXPECT_EQ(block.name, "RES");
        ASSERT_GT(block.rows.rowCount(), edit.row);
        EXPECT_EQ(rowOf(block, edit.row), edit.cells);
    }
}

// A global property line as a default part block writes one, in a logical part's block: its name and
// its value.
TEST(ToolReadHandEdits, AGlobalPropertyWrittenAsNameEqualsValueIsReadAsBoth)
{
    const std::string text = replaced(written, "PART 'RES'\n", "PART 'RES'\nSTATUS=RELEASED\nCLASS = DISCRETE \n");
    const ChosenReading reading = chooseReading(text, "f.ptf", std::nullopt, std::nullopt);
    EXPECT_EQ(messagesOf(reading), marksTaken + "scrivix: f.ptf:4:1: " + notExactly +
                                       "a global property line is NAME, \" = \", VALUE and a blank\n");
    ASSERT_EQ(reading.model.logicalBlocks.size(), 1U);
    EXPECT_EQ(reading.model.logicalBlocks.front().globalProperties,
              (PtfModel::NameValues{{"STATUS", "RELEASED"}, {"CLASS", "DISCRETE"}}));
}

// A comment without its ")" reads the same in a part without key columns as in one with them.
TEST(ToolReadHandEdits, ACommentWithoutItsCloseIsNamedWithOrWithoutKeyColumns)
{
    const std::string problem = notExactly + "the comment that \" (~\" opens is not closed by \")\"\n";
    struct Case {
        const char* what;
        std::string header;
        std::string row;
        std::string message;
        std::string cells;
    };
    const std::vector<Case> cases = {
        {"with a key column", ":'K'              ;", " 'v' (~pull-up   ", "scrivix: f.ptf:8:8: " + problem,
         "|pull-up|v"},
        {"without key columns", ":;", "  (~pull-up", "scrivix: f.ptf:8:5: " + problem, "|pull-up"},
        {"with an injected column only", ": = 'PN'     ;", "  (~pull-up = 'X-1'  ", "scrivix: f.ptf:8:5: " + problem,
         "|pull-up|X-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\nPART 'P'\n\n" + rule + "\n" + c.header + "\n" +
                                 rule + "\n" + c.row + "\n\nEND_PART\n\nEND.\n\n";
        const ChosenReading reading = chooseReading(text, "f.ptf", std::nullopt, std::nullopt);
        EXPECT_EQ(messagesOf(reading), marksTaken + c.message);
        ASSERT_EQ(reading.model.logicalBlocks.size(), 1U);
        EXPECT_EQ(rowOf(reading.model.logicalBlocks.front(), 0), c.cells);
    }
}

// A last additional value dense with both marks reads whole, however many ends its separation
// characters offer.
TEST(ToolReadHandEdits, ALastValueDenseWithTheMarksReadsWhole)
{
    std::string value;
    for (int i = 0; i < 400; ++i) {
        value += "'|', ";
    }
    const std::string text = replaced(written, "SUPPLIER = 'S1'", "SUPPLIER = 'S1', DESCR = '" + value + "'");
    const ChosenReading reading = chooseReading(text, "f.ptf", std::nullopt, std::nullopt);
    EXPECT_TRUE(reading.exact) << messagesOf(reading);
    ASSERT_EQ(reading.model.logicalBlocks.size(), 1U);
    EXPECT_EQ(rowOf(reading.model.logicalBlocks.front(), 1), secondCells + "|DESCR=" + value);
}

// More than a thousand lines that the job writes otherwise, and one that the file lacks: each named
// once and counted, and no line after them that both hold.
TEST(ToolReadHandEdits, ManyDifferingLinesAreCountedRightAndTheSameLinesAfterThemAreNot)
{
    constexpr int kRows = 1200;
    std::string rows;
    for (int r = 0; r < kRows; ++r) {
        rows += " 'v" + std::to_string(r % 10) + "'     \t\n";  // a tab after what the writer writes
    }
    const std::string block = "PART 'A'\n\n" + rule + "\n:'K'      ;\n" + rule + "\n";
    // The first block's END_PART follows its last row without the empty line; the second block is
    // as the writer writes it.
    const std::string text = "FILE_TYPE = MULTI_PHYS_TABLE;\n\n" + block + rows + "END_PART\n\n" + "PART 'B'\n\n" +
                             rule + "\n:'K'     ;\n" + rule + "\n 'w'     \n\nEND_PART\n\nEND.\n\n";
    const ChosenReading reading = chooseReading(text, "f.ptf", std::nullopt, std::nullopt);
    ASSERT_TRUE(reading.check);
    EXPECT_EQ(reading.check->differingLines, static_cast<std::size_t>(kRows) + 1);
    std::string expected = marksTaken;
    for (int line = 8; line < 18; ++line) {
        expected += "scrivix: f.ptf:" + std::to_string(line) + ":11: " + blanksAtTheEnd;
    }
    expected += "scrivix: f.ptf: " + std::to_string(kRows + 1 - 10) + " more lines that the job writes differently\n";
    EXPECT_EQ(messagesOf(reading), expected);
}
