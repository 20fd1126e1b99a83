#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CsvTableReader.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::csv::CsvTableReader;

namespace {

// What a reading gives: every cell of every row (a row as its cells joined by "|", with the character
// count of each) and what the reader found beside them, or the fault's line.
struct Outcome {
    std::vector<std::string> rows;
    std::string fault;
    std::string findings;

    bool operator==(const Outcome& other) const
    {
        return rows == other.rows && fault == other.fault && findings == other.findings;
    }
};

std::string findingsOf(const CsvTableReader::Findings& found)
{
    return std::string(found.controlsInFields ? "controls" : "no controls") + ", " +
           (found.firstFieldText ? "first fields with text" : "first fields empty") + ", widest " +
           std::to_string(found.widestRow);
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    if (!outcome.fault.empty()) {
        return out << "fault " << outcome.fault;
    }
    out << outcome.findings << "; " << outcome.rows.size() << " rows:";
    for (const std::string& row : outcome.rows) {
        out << " [" << row << "]";
    }
    return out;
}

// Cells are read until the first column past the row's last cell; rows of the same text never hold
// more than a few cells, so 16 columns cover them.
Outcome outcomeOf(const LBTableEx& table)
{
    Outcome outcome;
    for (unsigned int r = 0; r < table.getRowCount(); ++r) {
        std::string row;
        LBString cell;
        for (int c = 0; c < 16; ++c) {
            table.getCell(r, c, cell);
            row += std::string(cell.getChar(), cell.getByteLength()) + "#" + std::to_string(cell.getLength()) + "|";
        }
        outcome.rows.push_back(row);
    }
    return outcome;
}

// The texts' cells hold at most this many bytes; their longest good ones hold 11.
constexpr std::size_t kLongestCell = 16;

Outcome read(const std::string& text, CsvTableReader::Pieces pieces, std::size_t longest = kLongestCell)
{
    try {
        CsvTableReader reader("t.csv", nullptr, pieces);
        reader.countFields();
        reader.limitCells(longest);
        Outcome outcome = outcomeOf(*reader.parse(text));
        outcome.findings = findingsOf(reader.findings());
        return outcome;
    } catch (const ToolError& error) {
        return Outcome{{}, error.line(), ""};
    }
}

Outcome readInOnePiece(const std::string& text, std::size_t longest = kLongestCell)
{
    CsvTableReader::Pieces one;
    one.smallest = text.size() + 1;
    return read(text, one, longest);
}

const std::vector<std::string>& texts()
{
    static const std::vector<std::string> all = {
        // Good tables: quoted fields with commas, doubled quotes and line breaks, empty lines, CR, CR LF,
        // multi-byte UTF-8, blanks kept, a byte-order mark, no line end at the end.
        ",,KEY,PN\r\n,,,\r\n,,O,\r\n,note,\"a,b\",P-1\r\n\r\n,\"x\"\"y\",\"line1\nline2\",P-2\r\n,,Gr\xC3\xBC\xC3\x9F"
        "e,\xE2\x82\xAC\r\n",
        "\xEF\xBB\xBF"
        "a,b\nc,\"d\ne\"\n\n\"\"\"\"\n  spaced  ,x\ry\nlast",
        "one\n\"two\r\nlines\",\"\"\n\"\"\n,\n,,\n\xF0\x9F\x98\x80,\"\xCE\xA9\"\n",
        // Faulty tables, each fault after several rows so that some splits put it in either piece or
        // just behind the boundary.
        "a,b\nc,d\ne,\"f\ng,h\n",                    // a quoted field that never closes
        "a,b\nc,d\n\"e\nf\",g\nh,i\"j\nk,l\n",       // a quote inside an unquoted field
        "a,b\nc,d\ne,\"f\" ,g\nh,i\n",               // text after a closing quote
        "a,b\nc,d\ne,f\xC3(\ng,h\n",                 // invalid UTF-8
        std::string("a,b\nc,d\ne,f\0g\nh,i\n", 18),  // a NUL byte
        "a,\"b\nc\",\"d\n\xFF,e\n\"x\ny,\"z\n",      // invalid UTF-8 after a fault of the syntax
        "a,b\nc\"d\ne,f\n\xE2\x82\nk\n",             // a syntax fault before a truncated sequence
        // Cells longer than kLongestCell, and one that is not.
        "a,b\nc,d\ne,12345678901234567\ng,h\n",   // the third row's second cell
        "a,b\nc,\"12345678\n12345678\",d\ne\n",   // quoted, with a line break
        "a,b\"c\nd,12345678901234567\ne\n",       // after a fault of the syntax
        "a,12345678901234567\nb\"c\nd\n",         // before one
        "a,b\nc,\"123456789012345678\n\nd\n",     // open to the end, never closed
        "a,b\nc,12345678901234567",               // the last, without a line end
        "a\r\n\r\n12345678901234567,b\r\nc\r\n",  // the first of a row after an empty line
        "a,12345678901234567\n\xFF\n",            // before a fault of the encoding
        "a,b\nc,1234567890123456\nd\n",           // as long as a cell may be
    };
    return all;
}

}  // namespace

// Whatever row boundary the second piece starts at, the table is the one a single reading gives,
// and so is the fault: the encoding first, wherever it lies, then the first fault of the syntax,
// also when that fault lies in the second piece or the rows around the boundary.
TEST(CsvTableReader, TwoPiecesGiveTheTableAndTheFaultOfOneReading)
{
    for (const std::string& text : texts()) {
        const Outcome whole = readInOnePiece(text);
        for (std::size_t from = 0; from <= text.size(); ++from) {
            CsvTableReader::Pieces two;
            two.smallest = 1;
            two.secondFrom = from;
            EXPECT_EQ(read(text, two), whole) << "second piece searched from " << from << " in " << text;
        }
    }
}

TEST(CsvTableReader, OneReadingKeepsEveryCellAndPlacesEachFault)
{
    struct Case {
        std::string text;
        Outcome expected;
    };
    const auto row = [](std::vector<std::string> cells) {
        std::string text;
        cells.resize(16);
        for (const std::string& cell : cells) {
            text += cell + "#" + std::to_string(LBString(cell.c_str()).getLength()) + "|";
        }
        return text;
    };
    const std::vector<Case> cases = {
        {texts()[1],
         {{row({"a", "b"}), row({"c", "d\ne"}), row({}), row({"\""}), row({"  spaced  ", "x"}), row({"y"}),
           row({"last"})},
          "",
          "controls, first fields with text, widest 2"}},
        {texts()[3], {{}, "scrivix: t.csv:3:3: a quoted field is not closed", ""}},
        {texts()[4], {{}, "scrivix: t.csv:5:4: a quote inside an unquoted field", ""}},
        {texts()[5], {{}, "scrivix: t.csv:3:6: a quoted field must end at a comma or a line end", ""}},
        {texts()[6], {{}, "scrivix: t.csv:3:4: not UTF-8 (a Windows code page?)", ""}},
        {texts()[7], {{}, "scrivix: t.csv:3:4: NUL character", ""}},
        {texts()[8], {{}, "scrivix: t.csv:3:1: not UTF-8 (a Windows code page?)", ""}},
        {texts()[9], {{}, "scrivix: t.csv:4:1: not UTF-8 (a Windows code page?)", ""}},
        {texts()[10], {{}, "scrivix: t.csv:3:3: a cell longer than 16 bytes", ""}},
        {texts()[11], {{}, "scrivix: t.csv:2:3: a cell longer than 16 bytes", ""}},
        {texts()[12], {{}, "scrivix: t.csv:1:4: a quote inside an unquoted field", ""}},
        {texts()[13], {{}, "scrivix: t.csv:1:3: a cell longer than 16 bytes", ""}},
        {texts()[14], {{}, "scrivix: t.csv:2:3: a cell longer than 16 bytes", ""}},
        {texts()[15], {{}, "scrivix: t.csv:2:3: a cell longer than 16 bytes", ""}},
        {texts()[16], {{}, "scrivix: t.csv:3:1: a cell longer than 16 bytes", ""}},
        {texts()[17], {{}, "scrivix: t.csv:2:1: not UTF-8 (a Windows code page?)", ""}},
        {texts()[18],
         {{row({"a", "b"}), row({"c", "1234567890123456"}), row({"d"})},
          "",
          "no controls, first fields with text, widest 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInOnePiece(c.text), c.expected) << c.text;
    }
}

// A text read in two pieces really is cut: the table of the second piece comes after the first's,
// and a row's cells are not split.
TEST(CsvTableReader, ALargeTextIsReadInTwoPiecesInOrder)
{
    std::string text;
    for (int r = 0; r < 20000; ++r) {
        text += std::to_string(r) + ",\"cell " + std::to_string(r) + ", with a comma\",\xCE\xA9" +
                std::to_string(r % 7) + "\r\n";
    }
    CsvTableReader::Pieces pieces;
    pieces.smallest = 1024;
    const std::unique_ptr<LBTableEx> table = CsvTableReader("t.csv", nullptr, pieces).parse(text);
    ASSERT_EQ(table->getRowCount(), 20000u);
    LBString cell;
    for (unsigned int r = 0; r < 20000; r += 997) {
        table->getCell(r, 0, cell);
        EXPECT_EQ(std::string(cell.getChar()), std::to_string(r));
        table->getCell(r, 1, cell);
        EXPECT_EQ(std::string(cell.getChar()), "cell " + std::to_string(r) + ", with a comma");
        table->getCell(r, 2, cell);
        EXPECT_EQ(cell.getLength(), 2);
    }
    EXPECT_EQ(outcomeOf(*table).rows, readInOnePiece(text, LBTableEx::longestCell).rows);
}

// Whether a field may hold a control character: found in the reading's own pass, so that a table
// without one is never searched cell by cell; a line end between fields is none.
TEST(CsvTableReader, FindingsTellWhatTheFieldsMayHold)
{
    struct Case {
        const char* what;
        std::string text;
        std::string findings;
    };
    const std::vector<Case> cases = {
        {"CR LF line ends", ",,K\r\n,,v\r\n\r\n", "no controls, first fields empty, widest 3"},
        {"LF and CR line ends", "a,b\nc\rd,e,f", "no controls, first fields with text, widest 3"},
        {"a line feed in a quoted field", ",,K\r\n,\"a\nb\",v\r\n", "controls, first fields empty, widest 3"},
        {"a CR LF in a quoted field", ",\"a\r\nb\"\r\n", "controls, first fields empty, widest 2"},
        {"a lone CR in a quoted field", ",\"a\rb\"\n", "controls, first fields empty, widest 2"},
        {"a tab", ",,K\tx\r\n", "controls, first fields empty, widest 3"},
        {"an escape", ",,K\x1b\r\n", "controls, first fields empty, widest 3"},
        {"text in a first field", "x,,K\n,,\n", "no controls, first fields with text, widest 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInOnePiece(c.text).findings, c.findings) << c.what;
    }
}

// The place of a field, for the faults and warnings of its cell: after a byte-order mark, across
// quoted line breaks, CR LF line ends and rows without cells.
TEST(CsvTableReader, EachFieldIsPlacedAtItsLineAndColumn)
{
    const std::string text = "\xEF\xBB\xBF"
                             "a,b\r\n"
                             "\"c\r\nd\",e\r\n"
                             "\r\n"
                             "\xCE\xA9,\"f\"\"g\",h\n"
                             "last";
    CsvTableReader reader("t.csv");
    reader.parse(text);
    const std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> places = {
        {{0, 0}, "t.csv:1:1"},  {{0, 1}, "t.csv:1:3"}, {{1, 0}, "t.csv:2:1"},
        {{1, 1}, "t.csv:3:4"},  {{2, 0}, "t.csv:4:1"}, {{3, 1}, "t.csv:5:3"},
        {{3, 2}, "t.csv:5:10"}, {{4, 0}, "t.csv:6:1"}, {{4, 3}, "t.csv:6:5"}};
    for (const auto& [cell, place] : places) {
        EXPECT_EQ(reader.placeOf(text, reader.fieldOffset(text, cell.first, cell.second)), place)
            << cell.first << ", " << cell.second;
    }
    EXPECT_EQ(reader.lineOf(text, reader.fieldOffset(text, 3, 0)), "t.csv:5");
}

// A table saved with another separator: refused where its lines hold one field each with ";" or a
// tab between texts, read with the separator where the job gives it.
TEST(CsvTableReader, AnotherSeparatorIsRefusedUnlessGiven)
{
    const auto cells = [](const LBTableEx& table) {
        std::string all;
        LBString cell;
        for (unsigned int r = 0; r < table.getRowCount(); ++r) {
            for (int c = 0; c < 4; ++c) {
                table.getCell(r, c, cell);
                all += std::string(cell.getChar()) + (c < 3 ? "|" : "\n");
            }
        }
        return all;
    };
    struct Case {
        std::string text;
        char separator;
        std::string refusal;  // without a separator given
        std::string cells;    // with it
    };
    const std::vector<Case> cases = {
        {";;K\r\n;\"a;b\";v\r\n", ';',
         "scrivix: t.csv:1: fields separated by ';'? The table holds no \",\", and \";\" between its texts: "
         "\"tableSeparator\": \";\" in the job reads it so",
         "||K|\n|a;b|v|\n"},
        {"K\tL\n1\t\"2.5\"\n", '\t',
         "scrivix: t.csv:1: fields separated by tabs? The table holds no \",\", and tabs between its texts: "
         "\"tableSeparator\": \"\\t\" in the job reads it so",
         "K|L||\n1|2.5||\n"},
    };
    for (const Case& c : cases) {
        try {
            CsvTableReader("t.csv").parse(c.text);
            ADD_FAILURE() << "not refused: " << c.text;
        } catch (const ToolError& error) {
            EXPECT_EQ(error.line(), c.refusal);
        }
        CsvTableReader given("t.csv");
        given.separatedBy(c.separator);
        EXPECT_EQ(cells(*given.parse(c.text)), c.cells);
    }
    // One field a line without such a separator, or a separator anywhere: read as it is.
    for (const char* text : {"a\nb;\n;c\n", "a,b\nc;d\n"}) {
        EXPECT_NO_THROW(CsvTableReader("t.csv").parse(text)) << text;
    }
}

TEST(CsvTableReader, TextsSavedAsUtf16AreNamed)
{
    const std::string utf16 = "scrivix: t.csv:1:1: saved as UTF-16? A table is read as UTF-8";
    for (const std::string& text : {std::string("\xFF\xFE,\0", 4), std::string("\xFE\xFF\0,", 4),
                                    std::string("K\0,\0", 4), std::string("\0K\0,", 4)}) {
        EXPECT_EQ(readInOnePiece(text).fault, utf16);
    }
    EXPECT_EQ(readInOnePiece(std::string("\0\0", 2)).fault, "scrivix: t.csv:1:1: NUL character");
}

// The limit of a cell is the base library's, 2,147,483,647 bytes, named so in the fault; a field is
// refused once it is read past the limit, before the rest of it is (a text of that size is more than
// a test holds, so a smaller limit stands in for it, with the same words).
TEST(CsvTableReader, ACellLongerThanTheTableHoldsIsAFault)
{
    EXPECT_EQ(LBTableEx::longestCell, std::size_t{2147483647});
    const std::size_t limit = 1234567;
    for (const bool quoted : {false, true}) {
        for (const bool ended : {false, true}) {
            const std::string cell(limit + 1, 'x');
            const std::string text =
                "a,b\nc," + (quoted ? "\"" + cell + (ended ? "\"" : "") : cell) + (ended ? "\nd\n" : "");
            CsvTableReader reader("big.csv");
            reader.limitCells(limit);
            try {
                reader.parse(text);
                ADD_FAILURE() << "read";
            } catch (const ToolError& error) {
                EXPECT_EQ(error.line(), "scrivix: big.csv:2:3: a cell longer than 1,234,567 bytes");
            }
        }
    }
}
