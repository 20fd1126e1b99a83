#include "CsvTableReader.h"

#include <csv.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "LBTableEx.h"
#include "ProgressDisplay.h"
#include "TextPosition.h"
#include "ToolError.h"
#include "TwoPieces.h"
#include "Utf8.h"

namespace scrivix::csv {

using base::ProgressDisplay;
using base::TextPosition;
using base::ToolError;

namespace {

constexpr unsigned char kCsvOptions = CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL;

// The text goes to libcsv in pieces of at most this many bytes, after each of which the bytes and
// rows read so far are told.
constexpr std::size_t kBytesPerCount = std::size_t{1} << 20;

// libcsv trims blanks around unquoted fields unless told that nothing is a blank, by a function it
// then calls for nearly every byte. A text without blanks and tabs has nothing to trim, and its parser
// is left to libcsv's own test.
int noBlanks(unsigned char /*c*/) { return 0; }

bool holdsBlanks(std::string_view bytes)
{
    return std::memchr(bytes.data(), ' ', bytes.size()) != nullptr ||
           std::memchr(bytes.data(), '\t', bytes.size()) != nullptr;
}

// The parser that a piece drives, freed on every way out.
class Parser {
public:
    Parser(bool keepBlanks, char separator)
    {
        csv_init(&parser, kCsvOptions);
        csv_set_delim(&parser, static_cast<unsigned char>(separator));
        if (keepBlanks) {
            csv_set_space_func(&parser, noBlanks);
        }
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() { csv_free(&parser); }

    csv_parser& get() { return parser; }
    const csv_parser& get() const { return parser; }

private:
    csv_parser parser;
};

// The high bit of every byte of the eight bytes at at that equals byte, the other bits clear.
std::uint64_t bytesEqualTo(std::string_view bytes, std::size_t at, unsigned char byte)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);  // a zero byte for every match
    return ~(((x & low7) + low7) | x | low7);
}

// Whether the number of quotes in bytes from .. to - 1 is odd, taken eight bytes at a time: each
// quote sets the high bit of its byte in a word, and the words are added up bit by bit without carry,
// so that each bit of the sum holds the parity of its column.
bool oddQuotes(std::string_view bytes, std::size_t from, std::size_t to)
{
    std::uint64_t parity = 0;
    std::size_t at = from;
    for (; to - at >= 8; at += 8) {
        parity ^= bytesEqualTo(bytes, at, '"');
    }
    bool odd = false;
    for (; parity != 0; parity &= parity - 1) {
        odd = !odd;
    }
    for (; at < to; ++at) {
        odd = odd != (bytes[at] == '"');
    }
    return odd;
}

// About as many rows and cells as the bytes from .. to - 1 hold, counted from their line breaks and
// separators: every row but the last ends at a line break (CR LF being one), and every cell but the
// last at a separator or a line break. Room made for these is a guess that holds for most tables (a comma or
// a line break inside quotes counts as well); a table that needs more grows.
struct Bounds {
    std::size_t rows;
    std::size_t cells;
};

// The bytes equal to byte among the bytes from .. to - 1, eight at a time: each match sets the high
// bit of its byte in a word, and the words' bytes are added up lane by lane, emptied into the total
// before any lane can pass 255.
std::size_t sumOfLanes(std::uint64_t lanes)
{
    lanes = (lanes & 0x00FF00FF00FF00FFULL) + ((lanes >> 8) & 0x00FF00FF00FF00FFULL);
    lanes = (lanes & 0x0000FFFF0000FFFFULL) + ((lanes >> 16) & 0x0000FFFF0000FFFFULL);
    return static_cast<std::size_t>((lanes & 0xFFFFFFFFULL) + (lanes >> 32));
}

std::size_t countOf(std::string_view bytes, std::size_t from, std::size_t to, unsigned char byte)
{
    std::size_t count = 0;
    std::size_t at = from;
    while (to - at >= 8) {
        std::uint64_t lanes = 0;
        const std::size_t words = std::min<std::size_t>(255, (to - at) / 8);
        for (std::size_t i = 0; i < words; ++i, at += 8) {
            lanes += bytesEqualTo(bytes, at, byte) >> 7;
        }
        count += sumOfLanes(lanes);
    }
    for (; at < to; ++at) {
        count += static_cast<unsigned char>(bytes[at]) == byte ? 1 : 0;
    }
    return count;
}

// Line feeds are far apart: they are found by memchr, a line at a time.
std::size_t lineFeedsOf(std::string_view bytes, std::size_t from, std::size_t to)
{
    std::size_t count = 0;
    for (const char* at = bytes.data() + from; at < bytes.data() + to; ++count) {
        const void* next = std::memchr(at, '\n', static_cast<std::size_t>(bytes.data() + to - at));
        if (next == nullptr) {
            break;
        }
        at = static_cast<const char*>(next) + 1;
    }
    return count;
}

// A text whose lines end at carriage returns alone holds no line feed; their count is then that of
// the returns. In other texts a return is part of a CR LF pair or rare, and is not counted. The
// commas of a long text are counted in its first lines, and the cells of the rest taken as many per
// line and a sixteenth more.
Bounds boundsOf(std::string_view bytes, std::size_t from, std::size_t to, char separator)
{
    const auto separatorByte = static_cast<unsigned char>(separator);
    constexpr std::size_t sampleBytes = std::size_t{1} << 16;
    const std::size_t lineFeeds = lineFeedsOf(bytes, from, to);
    const std::size_t lineBreaks = lineFeeds > 0 ? lineFeeds : countOf(bytes, from, to, '\r');
    if (to - from > 4 * sampleBytes && lineFeeds > 0) {
        const std::size_t sampleEnd = from + sampleBytes;
        const std::size_t sampleLines = lineFeedsOf(bytes, from, sampleEnd);
        if (sampleLines > 0) {
            const std::size_t sampleCells = sampleLines + countOf(bytes, from, sampleEnd, separatorByte);
            const double perLine = static_cast<double>(sampleCells) / static_cast<double>(sampleLines);
            const auto cells = static_cast<std::size_t>(perLine * static_cast<double>(lineBreaks + 1) * 17 / 16);
            return Bounds{lineBreaks + 1, cells + 1};
        }
    }
    return Bounds{lineBreaks + 1, lineBreaks + countOf(bytes, from, to, separatorByte) + 1};
}

// 2147483647 as "2,147,483,647".
std::string withThousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

// A separator that stands between two characters of one line.
bool betweenTexts(std::string_view bytes, std::size_t at, std::size_t start)
{
    const auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
    return at > start && at + 1 < bytes.size() && !isLineEnd(bytes[at - 1]) && !isLineEnd(bytes[at + 1]);
}

}  // namespace

struct CsvTableReader::Fault {
    std::size_t offset;
    std::string problem;
};

// Where rows end: libcsv reports every line break as the end of a row, and the LF of a CR LF pair
// ends no row of its own.
struct CsvTableReader::RowEnds {
    bool rowOpen = false;
    int previousTerminator = 0;

    // Whether the line break ends a row, which is then closed (rowOpen false).
    bool endsRow(int terminator)
    {
        const bool secondHalfOfCrLf = terminator == '\n' && previousTerminator == '\r' && !rowOpen;
        previousTerminator = terminator;
        return !secondHalfOfCrLf;
    }
};

// The bytes and rows that all pieces have read, for the progress display.
struct CsvTableReader::Counts {
    std::atomic<std::size_t> bytes{0};
    std::atomic<std::size_t> rows{0};
};

// One piece of the text, read by a parser of its own into a table of its own. It never throws a
// fault of the text: it keeps the first fault of its encoding and the first of its syntax.
class CsvTableReader::Piece {
public:
    // keepBlanks: whether the text holds blanks or tabs, which the fields keep; countFields: whether
    // the fields of each row are counted.
    Piece(std::string_view bytes, std::size_t from, bool keepBlanks, char separator, bool countFields,
          std::size_t longest, Counts& counts)
        : table(std::make_unique<LBTableEx>()), bytes(bytes), keepBlanks(keepBlanks), separator(separator),
          countFields(countFields), longest(longest), start(from), from(from), parser(keepBlanks, separator),
          counts(counts)
    {
    }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // Checks the bytes up to to, then reads them unless they are faulty. The bytes of a piece that
    // others follow end with a line feed, so that no character of the text is cut in two.
    void read(std::size_t to, const std::function<void()>& told)
    {
        const scrivix::base::Utf8Scan scan = scrivix::base::scanUtf8(bytes.substr(0, to), from);
        controls = scan.controls;
        if (scan.fault.kind == scrivix::base::Utf8Fault::Kind::InvalidUtf8) {
            encodingFault = Fault{scan.fault.offset, "not UTF-8 (a Windows code page?)"};
        } else if (scan.fault.kind == scrivix::base::Utf8Fault::Kind::Nul) {
            encodingFault = Fault{scan.fault.offset, "NUL character"};
        } else {
            // Room for the piece's table at once; its cells hold fewer bytes than the text, which
            // has their delimiters too, unless many are short and keep a count beside their text.
            const Bounds bounds = boundsOf(bytes, from, to, separator);
            table->reserve(bounds.rows, bounds.cells, to - from);
            cells.emplace(*table);
            readOn(to, told);
        }
    }

    // Reads the bytes from where the piece has got to up to to.
    void readOn(std::size_t to, const std::function<void()>& told)
    {
        csv_parser& csv = parser.get();
        std::size_t counted = from;
        while (from < to && !syntaxFault) {
            const std::size_t end = to - from < kBytesPerCount ? to : from + kBytesPerCount;
            const std::size_t taken = csv_parse(&csv, bytes.data() + from, end - from,
                                                countFields ? onCountedField : onField, onRowEnd, this);
            // A cell too long, found by a field's callback, comes before the fault that ends the bytes
            // taken.
            if (!syntaxFault) {
                takeFault(csv, from + taken);
            }
            from = end;
            if (from - counted >= kBytesPerCount || from == to) {
                counts.bytes += from - counted;
                counts.rows += rowsRead;
                counted = from;
                rowsRead = 0;
                if (told) {
                    told();
                }
            }
        }
    }

    // The fault of libcsv's parse that took the bytes up to taken, if any; memory that ran out is
    // none of the text's. Else a field left open that is longer than a cell may be, whatever more it
    // holds.
    void takeFault(csv_parser& csv, std::size_t taken)
    {
        if (csv_error(&csv) == CSV_EPARSE) {
            syntaxFault =
                Fault{taken, bytes[taken] == '"' ? "a quote inside an unquoted field"
                                                 : "a quoted field must end at " + separatorName() + " or a line end"};
        } else if (csv_error(&csv) == CSV_ENOMEM) {
            throw std::bad_alloc();
        } else if (csv_error(&csv) != CSV_SUCCESS) {
            syntaxFault = Fault{taken, csv_strerror(csv_error(&csv))};
        } else if (csv.entry_pos > longest) {
            refuseLongCell(rowEnds.rowOpen ? rowsInPiece - 1 : rowsInPiece, rowEnds.rowOpen ? fieldsInRow : 0);
        }
    }

    // The end of the text: a field or row still open ends here. An unclosed field is reported at the
    // quote that opened it rather than at the end of the text.
    void finish()
    {
        if (!encodingFault && !syntaxFault &&
            csv_fini(&parser.get(), countFields ? onCountedField : onField, onRowEnd, this) != 0 && !syntaxFault) {
            syntaxFault = Fault{openingQuoteOfOpenField(), "a quoted field is not closed"};
        }
        closeCells();
    }

    // The table takes the cells added so far; it is used otherwise only after this.
    void closeCells() { cells.reset(); }

    // Whether the piece ended where a row ends, outside any field, as a parser starting afresh there
    // would be.
    bool endsAtRowBoundary() const
    {
        const csv_parser& csv = parser.get();
        return !encodingFault && !syntaxFault && !rowEnds.rowOpen && rowEnds.previousTerminator == '\n' &&
               csv.quoted == 0 && csv.entry_pos == 0;
    }

    std::optional<Fault> encodingFault;
    std::optional<Fault> syntaxFault;
    std::unique_ptr<LBTableEx> table;
    // The control characters of the piece's bytes, and the line breaks among them that libcsv
    // reported, every one outside a quoted field: fewer where a field holds a line break, a tab or
    // another control character.
    std::size_t controls = 0;
    std::size_t reportedLineBreaks = 0;
    bool firstFieldText = false;
    std::size_t widestRow = 0;

private:
    // The bytes read again from the piece's start in stretches that end at each quote, with a parser
    // of their own that only counts fields: the quote that opened the field left open at the end is
    // the last one after which the parser is inside a new quoted field.
    std::size_t openingQuoteOfOpenField() const
    {
        Parser scan(keepBlanks, separator);
        csv_parser& csv = scan.get();
        std::size_t fields = 0;
        std::size_t opening = start;
        for (std::size_t at = start; at < from;) {
            const void* quote = std::memchr(bytes.data() + at, '"', from - at);
            const std::size_t end = quote == nullptr ? from : static_cast<const char*>(quote) - bytes.data() + 1;
            const bool wasQuoted = csv.quoted != 0;
            const std::size_t fieldsBefore = fields;
            csv_parse(&csv, bytes.data() + at, end - at, countField, nullptr, &fields);
            if (quote != nullptr && csv.quoted != 0 && (!wasQuoted || fields != fieldsBefore)) {
                opening = end - 1;
            }
            at = end;
        }
        return opening;
    }

    static void countField(void* /*field*/, std::size_t /*size*/, void* fields)
    {
        ++*static_cast<std::size_t*>(fields);
    }

    std::string separatorName() const
    {
        return separator == '\t' ? "a tab" : separator == ';' ? "a semicolon" : "a comma";
    }

    // The place of the field of column column of row row of the piece (both from 0) goes into the
    // fault, unless the piece has a fault before it.
    void refuseLongCell(std::size_t row, std::size_t column)
    {
        if (!syntaxFault) {
            syntaxFault =
                Fault{fieldOffsetIn(bytes, start, row, column, keepBlanks, separator), longCellProblem(longest)};
        }
    }

    static void onField(void* field, std::size_t size, void* self)
    {
        auto* piece = static_cast<Piece*>(self);
        if (!piece->rowEnds.rowOpen) {
            piece->cells->addRow();
            piece->rowEnds.rowOpen = true;
            piece->firstFieldText |= size > 0;
            ++piece->rowsInPiece;
            piece->fieldsInRow = 0;
        }
        ++piece->fieldsInRow;
        if (size > piece->longest) {
            piece->refuseLongCell(piece->rowsInPiece - 1, piece->fieldsInRow - 1);
            return;
        }
        piece->cells->add(static_cast<const char*>(field), size);
    }

    static void onCountedField(void* field, std::size_t size, void* self)
    {
        auto* piece = static_cast<Piece*>(self);
        onField(field, size, self);
        piece->widestRow = std::max(piece->widestRow, piece->fieldsInRow);
    }

    static void onRowEnd(int terminator, void* self)
    {
        auto* piece = static_cast<Piece*>(self);
        // The end of the text ends the row open there too, reported as no character.
        piece->reportedLineBreaks += terminator >= 0 ? 1 : 0;
        if (!piece->rowEnds.endsRow(terminator)) {
            return;
        }
        if (!piece->rowEnds.rowOpen) {
            piece->cells->addRow();
            ++piece->rowsInPiece;
        }
        piece->rowEnds.rowOpen = false;
        ++piece->rowsRead;
    }

    std::string_view bytes;
    const bool keepBlanks;
    const char separator;
    const bool countFields;
    const std::size_t longest;
    const std::size_t start;
    std::size_t from;  // where the piece has got to
    Parser parser;
    // The cells go into the table through it while the piece is read.
    std::optional<LBTableEx::CellAppender> cells;
    Counts& counts;
    RowEnds rowEnds;
    std::size_t rowsInPiece = 0;  // open or ended
    std::size_t fieldsInRow = 0;  // of the last row
    std::size_t rowsRead = 0;     // since the counts were told last
};

CsvTableReader::CsvTableReader(std::string name, ProgressDisplay* progress)
    : CsvTableReader(std::move(name), progress, Pieces())
{
}

CsvTableReader::CsvTableReader(std::string name, ProgressDisplay* progress, Pieces pieces)
    : tableName(std::move(name)), progress(progress), pieces(pieces), longest(LBTableEx::longestCell)
{
}

const std::string& CsvTableReader::name() const { return tableName; }

void CsvTableReader::separatedBy(char given)
{
    separator = given;
    separatorGiven = true;
}

void CsvTableReader::countFields() { fieldsCounted = true; }

void CsvTableReader::limitCells(std::size_t bytes) { longest = bytes; }

std::string CsvTableReader::longCellProblem(std::size_t longest)
{
    return "a cell longer than " + withThousands(longest) + " bytes";
}

void CsvTableReader::readOneFieldLines() { oneFieldLinesRead = true; }

const CsvTableReader::Findings& CsvTableReader::findings() const { return found; }

std::unique_ptr<LBTableEx> CsvTableReader::parse(std::string_view bytes)
{
    found = Findings();
    refuseUtf16(bytes);
    const std::size_t start = scrivix::base::byteOrderMarkLength(bytes);
    const std::size_t split = secondPieceStart(bytes, start);
    std::unique_ptr<LBTableEx> table;
    if (split != std::string_view::npos) {
        table = parseInTwo(bytes, start, split);
    } else {
        Counts counts;
        Piece piece(bytes, start, holdsBlanks(bytes), separator, fieldsCounted, longest, counts);
        const auto told = [&] {
            if (progress != nullptr) {
                progress->bytesRead(tableName, counts.bytes + start, bytes.size(), counts.rows);
            }
        };
        piece.read(bytes.size(), told);
        piece.finish();
        if (piece.encodingFault) {
            fail(bytes, start, piece.encodingFault->offset, piece.encodingFault->problem);
        }
        if (piece.syntaxFault) {
            failOfSyntax(bytes, start, *piece.syntaxFault);
        }
        piece.closeCells();
        found.controlsInFields = piece.reportedLineBreaks != piece.controls;
        found.firstFieldText = piece.firstFieldText;
        found.widestRow = piece.widestRow;
        table = std::move(piece.table);
    }
    if (progress != nullptr) {
        progress->finish();
    }
    if (!separatorGiven && !oneFieldLinesRead) {
        refuseOtherSeparator(bytes, start);
    }
    return table;
}

// A spreadsheet saves UTF-16 with a byte-order mark, and the first character of a table is ASCII:
// in UTF-16 one of its two bytes is NUL.
void CsvTableReader::refuseUtf16(std::string_view bytes) const
{
    if (bytes.size() < 2) {
        return;
    }
    const bool byteOrderMark = bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
    if (byteOrderMark || (bytes[0] == '\0') != (bytes[1] == '\0')) {
        fail(bytes, 0, 0, "saved as UTF-16? A table is read as UTF-8");
    }
}

// A table without a single separator holds one field a line; where a line holds ";" or a tab
// between two of its characters, those are the separators that a spreadsheet wrote. The quotes of
// such a table may also stand where a table of "," cannot hold them: that is said rather than its
// first fault of the syntax.
void CsvTableReader::failOfSyntax(std::string_view bytes, std::size_t start, const Fault& fault) const
{
    if (!separatorGiven) {
        refuseOtherSeparator(bytes, start);
    }
    fail(bytes, start, fault.offset, fault.problem);
}

void CsvTableReader::refuseOtherSeparator(std::string_view bytes, std::size_t start) const
{
    if (std::memchr(bytes.data() + start, separator, bytes.size() - start) != nullptr) {
        return;
    }
    for (std::size_t at = start; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if ((c == ';' || c == '\t') && betweenTexts(bytes, at, start)) {
            const bool tab = c == '\t';
            throw ToolError(lineOf(bytes, at),
                            std::string("fields separated by ") + (tab ? "tabs" : "';'") + "? The table holds no \"" +
                                separator + "\", and " + (tab ? "tabs" : "\";\"") + " between its texts: " +
                                "\"tableSeparator\": " + (tab ? "\"\\t\"" : "\";\"") + " in the job reads it so");
        }
    }
}

// After the first line feed from the middle on that has an even number of quotes before it.
std::size_t CsvTableReader::secondPieceStart(std::string_view bytes, std::size_t start) const
{
    const std::size_t size = bytes.size() - start;
    if (size < 2 * pieces.smallest || size < 2) {
        return std::string_view::npos;
    }
    const std::size_t from =
        pieces.secondFrom == std::string_view::npos ? start + size / 2 : std::max(start, pieces.secondFrom);
    bool odd = oddQuotes(bytes, start, std::min(from, bytes.size()));
    for (std::size_t at = from; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == '"') {
            odd = !odd;
        } else if (bytes[at] == '\n' && !odd) {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

std::unique_ptr<LBTableEx> CsvTableReader::parseInTwo(std::string_view bytes, std::size_t start, std::size_t split)
{
    Counts counts;
    const bool keepBlanks = holdsBlanks(bytes);
    Piece first(bytes, start, keepBlanks, separator, fieldsCounted, longest, counts);
    Piece second(bytes, split, keepBlanks, separator, fieldsCounted, longest, counts);
    const auto told = [&] {
        if (progress != nullptr) {
            progress->bytesRead(tableName, counts.bytes + start, bytes.size(), counts.rows);
        }
    };
    scrivix::base::readInTwoPieces([&] { first.read(split, told); },
                                   [&second, &bytes] {
                                       second.read(bytes.size(), nullptr);
                                       second.finish();
                                   },
                                   told);

    // Faults of the encoding come before faults of the syntax, wherever they lie.
    for (const std::optional<Fault>* fault : {&first.encodingFault, &second.encodingFault}) {
        if (*fault) {
            fail(bytes, start, (*fault)->offset, (*fault)->problem);
        }
    }
    if (first.syntaxFault) {
        failOfSyntax(bytes, start, *first.syntaxFault);
    }
    // The bytes of both pieces were checked; the line breaks reported are those of the readings kept.
    const std::size_t controls = first.controls + second.controls;
    if (!first.endsAtRowBoundary()) {
        first.readOn(bytes.size(), told);
        first.finish();
        if (first.syntaxFault) {
            failOfSyntax(bytes, start, *first.syntaxFault);
        }
        found.controlsInFields = first.reportedLineBreaks != controls;
        found.firstFieldText = first.firstFieldText;
        found.widestRow = first.widestRow;
        return std::move(first.table);
    }
    if (second.syntaxFault) {
        failOfSyntax(bytes, start, *second.syntaxFault);
    }
    first.closeCells();
    second.closeCells();
    found.controlsInFields = first.reportedLineBreaks + second.reportedLineBreaks != controls;
    found.firstFieldText = first.firstFieldText || second.firstFieldText;
    found.widestRow = std::max(first.widestRow, second.widestRow);
    first.table->appendRows(*second.table);
    return std::move(first.table);
}

std::size_t CsvTableReader::fieldOffset(std::string_view bytes, std::size_t row, std::size_t column) const
{
    return fieldOffsetIn(bytes, scrivix::base::byteOrderMarkLength(bytes), row, column, holdsBlanks(bytes), separator);
}

// The rows are found by reading the text a line at a time, up to each CR or LF, with a parser that
// only counts the rows; then the row's fields byte by byte, with a parser that starts afresh there.
std::size_t CsvTableReader::fieldOffsetIn(std::string_view bytes, std::size_t from, std::size_t row, std::size_t column,
                                          bool keepBlanks, char separator)
{
    struct Counter {
        RowEnds rowEnds;
        std::size_t rows = 0;
        std::size_t fields = 0;
        bool rowEnded = false;
    };
    const auto onField = [](void* /*field*/, std::size_t /*size*/, void* data) {
        auto* counter = static_cast<Counter*>(data);
        counter->rowEnds.rowOpen = true;
        ++counter->fields;
    };
    const auto onRowEnd = [](int terminator, void* data) {
        auto* counter = static_cast<Counter*>(data);
        if (counter->rowEnds.endsRow(terminator)) {
            counter->rowEnds.rowOpen = false;
            ++counter->rows;
            counter->rowEnded = true;
        }
    };
    std::size_t at = from;
    {
        Parser rows(keepBlanks, separator);
        Counter counter;
        while (counter.rows < row && at < bytes.size()) {
            std::size_t end = at;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
                ++end;
            }
            end = std::min(end + 1, bytes.size());
            csv_parse(&rows.get(), bytes.data() + at, end - at, onField, onRowEnd, &counter);
            at = end;
        }
        if (at > from && at < bytes.size() && bytes[at - 1] == '\r' && bytes[at] == '\n') {
            ++at;  // the second half of the CR LF that ended the row before
        }
    }
    Parser fields(keepBlanks, separator);
    Counter counter;
    for (; at < bytes.size() && counter.fields < column; ++at) {
        csv_parse(&fields.get(), bytes.data() + at, 1, onField, onRowEnd, &counter);
        if (counter.rowEnded) {
            return at;
        }
    }
    return at;
}

std::string CsvTableReader::placeOf(std::string_view bytes, std::size_t offset) const
{
    return TextPosition::of(bytes, offset, scrivix::base::byteOrderMarkLength(bytes)).in(tableName);
}

std::string CsvTableReader::lineOf(std::string_view bytes, std::size_t offset) const
{
    const TextPosition position = TextPosition::of(bytes, offset, scrivix::base::byteOrderMarkLength(bytes));
    return tableName + ":" + std::to_string(position.line());
}

void CsvTableReader::fail(std::string_view bytes, std::size_t start, std::size_t offset,
                          const std::string& problem) const
{
    throw ToolError(TextPosition::of(bytes, offset, start).in(tableName), problem);
}

}  // namespace scrivix::csv
