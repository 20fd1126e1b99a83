#include "CsvTableReader.h"

#include <csv.h>

#include <utility>

#include "JobError.h"
#include "ProgressDisplay.h"
#include "TextPosition.h"
#include "Utf8Check.h"

namespace {

constexpr unsigned char csvOptions = CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL;

// libcsv trims blanks around unquoted fields unless told that nothing is a blank.
int noBlanks(unsigned char /*c*/)
{
    return 0;
}

// The parser that the reader drives, freed on every way out.
class Parser {
public:
    Parser()
    {
        csv_init(&parser, csvOptions);
        csv_set_space_func(&parser, noBlanks);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() { csv_free(&parser); }

    csv_parser& get() { return parser; }

private:
    csv_parser parser;
};

}  // namespace

CsvTableReader::CsvTableReader(std::string name, ProgressDisplay* progress)
    : name(std::move(name)), progress(progress)
{
}

Job::Rows CsvTableReader::parse(const std::string& bytes)
{
    rows.clear();
    row.clear();
    rowHasFields = false;
    previousTerminator = 0;
    fieldsRead = 0;
    const std::size_t start = Utf8Check::byteOrderMarkLength(bytes);
    checkEncoding(bytes, start);
    Parser parser;
    feed(parser.get(), bytes, start);
    finish(parser.get(), bytes, start);
    if (progress != nullptr) {
        progress->finish();
    }
    return std::move(rows);
}

void CsvTableReader::checkEncoding(const std::string& bytes, std::size_t start) const
{
    const Utf8Check check(bytes, start);
    if (check.fault() == Utf8Check::Fault::InvalidUtf8) {
        fail(bytes, start, check.offset(), "invalid UTF-8");
    }
    if (check.fault() == Utf8Check::Fault::Nul) {
        fail(bytes, start, check.offset(), "NUL character");
    }
}

// The text goes to libcsv in pieces that end at each quote, so that the quote opening a field is
// known: the one after which the parser is inside a new quoted field. An unclosed field is reported
// there rather than at the end of the file.
void CsvTableReader::feed(csv_parser& parser, const std::string& bytes, std::size_t start)
{
    std::size_t from = start;
    while (from < bytes.size()) {
        const std::size_t quote = bytes.find('"', from);
        const std::size_t end = quote == std::string::npos ? bytes.size() : quote + 1;
        const bool wasQuoted = parser.quoted != 0;
        const std::size_t fieldsBefore = fieldsRead;
        const std::size_t taken = csv_parse(&parser, bytes.data() + from, end - from, onField, onRowEnd, this);
        if (csv_error(&parser) == CSV_EPARSE) {
            const std::size_t offset = from + taken;
            fail(bytes, start, offset,
                 bytes[offset] == '"' ? "a quote inside an unquoted field"
                                      : "a quoted field must end at a comma or a line end");
        }
        if (csv_error(&parser) != CSV_SUCCESS) {
            fail(bytes, start, from + taken, csv_strerror(csv_error(&parser)));
        }
        if (quote != std::string::npos && parser.quoted != 0 && (!wasQuoted || fieldsRead != fieldsBefore)) {
            openingQuote = quote;
        }
        from = end;
    }
}

void CsvTableReader::finish(csv_parser& parser, const std::string& bytes, std::size_t start)
{
    if (csv_fini(&parser, onField, onRowEnd, this) != 0) {
        fail(bytes, start, openingQuote, "a quoted field is not closed");
    }
}

void CsvTableReader::onField(void* field, std::size_t size, void* self)
{
    auto* reader = static_cast<CsvTableReader*>(self);
    reader->row.emplace_back(static_cast<const char*>(field), size);
    reader->rowHasFields = true;
    ++reader->fieldsRead;
}

void CsvTableReader::onRowEnd(int terminator, void* self)
{
    static_cast<CsvTableReader*>(self)->endRow(terminator);
}

// libcsv reports every line break as a row end; the LF of a CR LF pair ends no row of its own.
void CsvTableReader::endRow(int terminator)
{
    const bool secondHalfOfCrLf = terminator == '\n' && previousTerminator == '\r' && !rowHasFields;
    previousTerminator = terminator;
    if (secondHalfOfCrLf) {
        return;
    }
    const std::size_t cells = row.size();
    rows.push_back(std::move(row));
    row = Job::Row();
    row.reserve(cells);  // rows of a table mostly have the same length
    rowHasFields = false;
    if (progress != nullptr) {
        progress->rowsRead(name, rows.size());
    }
}

void CsvTableReader::fail(const std::string& bytes, std::size_t start, std::size_t offset,
                          const std::string& problem) const
{
    throw JobError(TextPosition::of(bytes, offset, start).in(name), problem);
}
