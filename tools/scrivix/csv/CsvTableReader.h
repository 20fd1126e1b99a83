#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class LBTableEx;

namespace scrivix::base {
class ProgressDisplay;
}

namespace scrivix::csv {

// Reads an RFC 4180 table (UTF-8) into a table of the base library with libcsv in strict mode. LF,
// CR and CR LF end a line; a line break inside a quoted field belongs to the field; an empty line is a
// row without cells; a byte-order mark at the start is skipped; blanks are kept. A fault throws
// ToolError naming NAME:LINE:COLUMN: a text that a spreadsheet saved as UTF-16 comes first, then a byte
// that is not UTF-8 or is NUL, wherever it lies, then the first fault of the table's syntax. The fields
// are separated by "," unless the reader is told another separator; a table that then holds no ","
// but ";" or a tab between its texts, whose lines hold one field each or break the syntax, is
// refused at NAME:LINE, since a spreadsheet saved it with that separator.
//
// A large text is read in two pieces at once, on this thread and on one more: the second piece starts
// after a line feed behind which the text holds an even number of quotes, which in a text without
// faults is a row boundary. Each piece gets a table of its own, and the second is moved onto the end
// of the first. Should the first piece not end at a row boundary after all, it is read on into the
// second piece's bytes and the second piece's results are dropped, so that the table and the fault
// are always those of one reading from the start.
//
// A cell holds at most LBTableEx::longestCell bytes: a longer field is a fault at the field's first
// byte ("a cell longer than 2,147,483,647 bytes"), among those of the syntax in the order of the
// text, found once the field is read that far, before the table takes it.
class CsvTableReader {
public:
    // How a text is cut in two.
    struct Pieces {
        // A text shorter than twice this is read in one piece.
        std::size_t smallest = std::size_t{4} << 20;
        // The second piece starts at the first row boundary found from here on; npos: the middle.
        std::size_t secondFrom = std::string_view::npos;
    };

    // What a reading found beside the cells, for the checks of the table's reader.
    struct Findings {
        // Whether a field may hold a control character (U+0001 to U+001F): one stands where no line
        // ends (a tab among them), or a line break inside a quoted field.
        bool controlsInFields = false;
        // Whether the first field of some row holds text.
        bool firstFieldText = false;
        // The most fields of a row; counted only where countFields asked for it.
        std::size_t widestRow = 0;
    };

    explicit CsvTableReader(std::string name, base::ProgressDisplay* progress = nullptr);
    CsvTableReader(std::string name, base::ProgressDisplay* progress, Pieces pieces);

    // The fields are separated by separator, as a job says: the table is then read with it, whatever
    // its lines hold.
    void separatedBy(char separator);
    // A table of one field a line is read as it is, since its reader tells another separator by
    // what its fields hold (a table whose first row names its columns); one that breaks the syntax
    // is refused as above.
    void readOneFieldLines();
    // The fields of every row are counted, for Findings::widestRow.
    void countFields();
    // The most bytes of a cell, LBTableEx::longestCell unless told: a test reaches the limit with a
    // small table.
    void limitCells(std::size_t bytes);
    // The problem of a cell longer than longest bytes, in a CSV table or any other: "a cell longer
    // than 2,147,483,647 bytes".
    static std::string longCellProblem(std::size_t longest);

    std::unique_ptr<LBTableEx> parse(std::string_view bytes);
    // Of the last parse.
    const Findings& findings() const;

    // Of a text that parse read without fault: the offset of the first byte of field column of row
    // row (the offset where the row ends, where it has fewer fields).
    std::size_t fieldOffset(std::string_view bytes, std::size_t row, std::size_t column) const;
    // "NAME:LINE:COLUMN" of the byte at offset, and "NAME:LINE" of the line that holds it.
    std::string placeOf(std::string_view bytes, std::size_t offset) const;
    std::string lineOf(std::string_view bytes, std::size_t offset) const;
    // The table's name in places.
    const std::string& name() const;

private:
    class Piece;
    struct Counts;
    struct RowEnds;

    // Where the second piece starts, or npos when the text is read in one piece.
    std::size_t secondPieceStart(std::string_view bytes, std::size_t start) const;
    // fieldOffset of a text read from from on.
    static std::size_t fieldOffsetIn(std::string_view bytes, std::size_t from, std::size_t row, std::size_t column,
                                     bool keepBlanks, char separator);
    std::unique_ptr<LBTableEx> parseInTwo(std::string_view bytes, std::size_t start, std::size_t split);
    void refuseUtf16(std::string_view bytes) const;
    struct Fault;
    [[noreturn]] void failOfSyntax(std::string_view bytes, std::size_t start, const Fault& fault) const;
    void refuseOtherSeparator(std::string_view bytes, std::size_t start) const;
    [[noreturn]] void fail(std::string_view bytes, std::size_t start, std::size_t offset,
                           const std::string& problem) const;

    std::string tableName;
    base::ProgressDisplay* progress;
    Pieces pieces;
    char separator = ',';
    bool separatorGiven = false;
    bool fieldsCounted = false;
    bool oneFieldLinesRead = false;
    std::size_t longest;
    Findings found;
};

}  // namespace scrivix::csv
