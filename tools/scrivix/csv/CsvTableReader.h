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
// ToolError naming NAME:LINE:COLUMN: a byte that is not UTF-8 or is NUL comes first, wherever it lies,
// then the first fault of the table's syntax.
//
// A large text is read in two pieces at once, on this thread and on one more: the second piece starts
// after a line feed behind which the text holds an even number of quotes, which in a text without
// faults is a row boundary. Each piece gets a table of its own, and the second is moved onto the end
// of the first. Should the first piece not end at a row boundary after all, it is read on into the
// second piece's bytes and the second piece's results are dropped, so that the table and the fault
// are always those of one reading from the start.
class CsvTableReader {
public:
    // How a text is cut in two.
    struct Pieces {
        // A text shorter than twice this is read in one piece.
        std::size_t smallest = std::size_t{4} << 20;
        // The second piece starts at the first row boundary found from here on; npos: the middle.
        std::size_t secondFrom = std::string_view::npos;
    };

    explicit CsvTableReader(std::string name, base::ProgressDisplay* progress = nullptr);
    CsvTableReader(std::string name, base::ProgressDisplay* progress, Pieces pieces);

    std::unique_ptr<LBTableEx> parse(std::string_view bytes);

private:
    class Piece;
    struct Counts;

    // Where the second piece starts, or npos when the text is read in one piece.
    std::size_t secondPieceStart(std::string_view bytes, std::size_t start) const;
    std::unique_ptr<LBTableEx> parseInTwo(std::string_view bytes, std::size_t start, std::size_t split);
    [[noreturn]] void fail(std::string_view bytes, std::size_t start, std::size_t offset,
                           const std::string& problem) const;

    std::string name;
    base::ProgressDisplay* progress;
    Pieces pieces;
};

}  // namespace scrivix::csv
