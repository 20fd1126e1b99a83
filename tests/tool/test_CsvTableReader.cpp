#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CsvTableReader.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "ToolError.h"

namespace {

// What a reading gives: every cell of every row (a row as its cells joined by "|", with the character
// count of each), or the fault's line.
struct Outcome {
    std::vector<std::string> rows;
    std::string fault;

    bool operator==(const Outcome& other) const { return rows == other.rows && fault == other.fault; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    if (!outcome.fault.empty()) {
        return out << "fault " << outcome.fault;
    }
    out << outcome.rows.size() << " rows:";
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

Outcome read(const std::string& text, CsvTableReader::Pieces pieces)
{
    try {
        return outcomeOf(*CsvTableReader("t.csv", nullptr, pieces).parse(text));
    } catch (const ToolError& error) {
        return Outcome{{}, error.line()};
    }
}

Outcome readInOnePiece(const std::string& text)
{
    CsvTableReader::Pieces one;
    one.smallest = text.size() + 1;
    return read(text, one);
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
          ""}},
        {texts()[3], {{}, "scrivix: t.csv:3:3: a quoted field is not closed"}},
        {texts()[4], {{}, "scrivix: t.csv:5:4: a quote inside an unquoted field"}},
        {texts()[5], {{}, "scrivix: t.csv:3:6: a quoted field must end at a comma or a line end"}},
        {texts()[6], {{}, "scrivix: t.csv:3:4: not UTF-8 (a Windows code page?)"}},
        {texts()[7], {{}, "scrivix: t.csv:3:4: NUL character"}},
        {texts()[8], {{}, "scrivix: t.csv:3:1: not UTF-8 (a Windows code page?)"}},
        {texts()[9], {{}, "scrivix: t.csv:4:1: not UTF-8 (a Windows code page?)"}},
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
    EXPECT_EQ(outcomeOf(*table), readInOnePiece(text));
}
