#include "LogicalPartBlock.h"

#include <cstring>
#include <vector>

#include "BlockText.h"
#include "ColumnWidths.h"
#include "LBListOb.h"
#include "LBNameValue.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "PtfLayout.h"
#include "PtfSyntax.h"
#include "TextAppender.h"

namespace {

// The rows of a part row table by their role: the property name of each column, the default value
// of a key property, its optional mark. Every later row is a part row, measured whether or not it
// is written; the block writes the part rows from the logical part's first part row on.
constexpr unsigned long long kNameRow = 0;
constexpr unsigned long long kDefaultRow = 1;
constexpr unsigned long long kMarkRow = 2;
// The comment of each part row.
constexpr int kCommentColumn = 1;

// The texts of the block and what the measuring pass counts. A part row pads its entry's text and
// closing separation character to the column's width, after the opening one: with a one-character
// separation character the longest text of a column is followed by its closing separation
// character and two blanks before the delimiter, so that no two columns touch. The header line and
// the part rows start alike, so the key entries and the " = " that follows them line up in all lines
// of a block.
using PtfLayout::Padding;
using PtfSyntax::kAdditionalAssign;
using PtfSyntax::kAdditionalNext;
using PtfSyntax::kAdditionalOpen;
using PtfSyntax::kCommentClose;
using PtfSyntax::kCommentOpen;
using PtfSyntax::kEndPart;
using PtfSyntax::kGlobalAssign;
using PtfSyntax::kGlobalLineClose;
using PtfSyntax::kHeaderClose;
using PtfSyntax::kHeaderOpen;
using PtfSyntax::kInjectedOpen;
using PtfSyntax::kOptionalClose;
using PtfSyntax::kOptionalDefault;
using PtfSyntax::kOptionalMark;
using PtfSyntax::kOptionalOpen;
using PtfSyntax::kPartLineOpen;
using PtfSyntax::kPartNameQuote;
using PtfSyntax::kRowOpen;
using PtfSyntax::kSeparatorLine;

const char kRowClose = '\n';

// After this many part rows plus one, the block is given room for the rest at their mean size.
constexpr unsigned long long kRowSample = 63;

// The names of this many additional columns, from the first of the range on, are read once for the
// block; a name further on is read where it is used, so that a range of any length costs no memory.
constexpr std::size_t kNamesKept = 1024;

int lengthOf(const char* text) { return static_cast<int>(std::strlen(text)); }

void appendBlanks(LBString& text, int count)
{
    static const char blanks[] = "                                                                ";
    constexpr int chunk = static_cast<int>(sizeof blanks - 1);
    for (; count >= chunk; count -= chunk) {
        text.append(blanks);
    }
    if (count > 0) {
        text.append(blanks + (chunk - count));  // the last count blanks of the run
    }
}

bool isAscii(const LBString& text)
{
    for (const char* at = text.getChar(); *at != '\0'; ++at) {
        if (static_cast<unsigned char>(*at) >= 0x80) {
            return false;
        }
    }
    return true;
}

// A key or injected text as the block shows it.
void stripBothQuotes(LBString& text)
{
    for (const char quote : PtfLayout::kStrippedQuotes) {
        text.stripQuotes(quote);
    }
}

bool isOptionalMark(const LBString& mark) { return mark.compareNoCase(kOptionalMark, false) == 0; }

// Column and row loops run on wider counters than the numbers they visit, so that a range ending
// at the largest int, or a last row at the largest unsigned value, still ends the loop.
int columnNumber(long long column) { return static_cast<int>(column); }

// The columns of one of the logical part's three ranges, from the first to the last: none when the
// range does not exist or its start lies beyond its end. The logical part answers the same
// throughout a block, so its ranges are asked once.
struct Columns {
    Columns(bool exists, int start, int end) : first(start), last(exists ? end : static_cast<long long>(start) - 1) {}

    std::size_t count() const { return last >= first ? static_cast<std::size_t>(last - first + 1) : 0; }

    long long first;
    long long last;
};

// The widths of one range's columns by their place in the range, for the loops over its columns:
// first the largest of what the measuring pass finds there, then the block's widths, which take in
// what another range finds in a column that the two share.
class RangeWidths {
public:
    explicit RangeWidths(const Columns& columns) : columns(columns), widths(columns.count(), 0) {}

    int operator[](std::size_t i) const { return widths[i]; }

    // The column's width becomes the larger of its width and the one that a text of length measured
    // asks for.
    void measure(std::size_t i, int measured)
    {
        const int width = PtfLayout::columnWidth(measured);
        if (width > widths[i]) {
            widths[i] = width;
        }
    }

    void addTo(ColumnWidths& block) const
    {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            block.widen(columnOf(i), widths[i]);
        }
    }

    void takeFrom(const ColumnWidths& block)
    {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            widths[i] = block.of(columnOf(i));
        }
    }

private:
    int columnOf(std::size_t i) const { return static_cast<int>(columns.first + static_cast<long long>(i)); }

    const Columns& columns;
    std::vector<int> widths;
};

// A text as a part row writes it: its bytes, their number and its length in characters.
struct CellText {
    const char* bytes;
    std::size_t size;
    int length;
};

// Every character takes one byte at least, so that the bytes of a text reach at least as far as its
// count of characters: where its NUL stands there, the text has one byte per character, and only a
// text of longer characters is searched further for its end.
CellText textOf(const LBString& text, const char* bytes)
{
    const int length = text.getLength();
    std::size_t size = static_cast<std::size_t>(length);
    while (bytes[size] != '\0') {
        ++size;  // the few bytes more that characters of several bytes take
    }
    return CellText{bytes, size, length};
}

CellText textOf(const LBString& text) { return textOf(text, text.getChar()); }

// A text that part rows write again and again, taken once: its bytes, their number and its length
// in characters, and when it is short a copy of it padded to TextAppender::paddedSize bytes, which
// goes in by one copy of a fixed size.
class RowPiece {
public:
    RowPiece(const char* text, int length) : bytes(text), size(std::strlen(text)), length(length)
    {
        if (size <= TextAppender::paddedSize) {
            std::memcpy(padded, bytes, size);
        }
    }
    // A setting.
    explicit RowPiece(const LBString& setting) : RowPiece(setting.getChar(), setting.getLength()) {}
    // One of the file's constant pieces, all of them ASCII.
    explicit RowPiece(const char* constant) : RowPiece(constant, lengthOf(constant)) {}

    // At a position in room made for it; the position after it.
    char* putInto(char* at) const
    {
        return size <= TextAppender::paddedSize ? TextAppender::putPadded(at, padded, size)
                                                : TextAppender::put(at, bytes, size);
    }

    const char* bytes;
    std::size_t size;
    int length;

private:
    char padded[TextAppender::paddedSize] = {};
};

// The pieces of a part row besides its cells.
struct RowPieces {
    RowPieces(const LBString& separationChar, const LBString& delimiterChar)
        : sep(separationChar), delim(delimiterChar), commentOpen(kCommentOpen), injectedOpen(kInjectedOpen),
          oneByteMarks(sep.size == 1 && delim.size == 1), sepByte(sep.bytes[0]), delimByte(delim.bytes[0])
    {
    }

    RowPiece sep;
    RowPiece delim;
    RowPiece commentOpen;
    RowPiece injectedOpen;
    // The settings at their most common, one byte each, which an entry then writes as bytes.
    const bool oneByteMarks;
    const char sepByte;
    const char delimByte;
};

// One entry of a part row: sep, the text, sep, blanks (a count of 0 or more) and the delimiter when
// there is one.
void appendEntryOfAnyMarks(TextAppender& out, const RowPieces& pieces, const CellText& text, int blanks,
                           bool withDelimiter)
{
    char* at = out.room(2 * pieces.sep.size + text.size + static_cast<std::size_t>(blanks) + pieces.delim.size);
    at = pieces.sep.putInto(at);
    at = TextAppender::put(at, text.bytes, text.size);
    at = pieces.sep.putInto(at);
    at = TextAppender::putBlanks(at, blanks);
    if (withDelimiter) {
        at = pieces.delim.putInto(at);
    }
    out.advance(at);
}

// The blanks after an entry of a part row but the last key entry: its text and closing separation
// character are padded to the column's width.
inline int rowEntryBlanks(int width, const CellText& text, const RowPieces& pieces)
{
    return PtfLayout::blanksAfter(Padding::ToWidth, width, PtfLayout::rowEntryLength(text.length, pieces.sep.length));
}

inline void appendEntry(TextAppender& out, const RowPieces& pieces, const CellText& text, int blanks,
                        bool withDelimiter)
{
    if (!pieces.oneByteMarks) {
        appendEntryOfAnyMarks(out, pieces, text, blanks, withDelimiter);
        return;
    }
    char* at = out.room(text.size + static_cast<std::size_t>(blanks) + 3);
    *at = pieces.sepByte;
    at = TextAppender::put(at + 1, text.bytes, text.size);
    *at = pieces.sepByte;
    at = TextAppender::putBlanks(at + 1, blanks);
    *at = pieces.delimByte;  // within the room, and overwritten next when there is no delimiter
    out.advance(withDelimiter ? at + 1 : at);
}

// One logical part's block while it is written: the part and its table, the text it goes into,
// the settings and the column widths. The class is this file's own, so that the compiler can fold
// its steps, each called from one place, into their callers: the part-row loop runs once per row,
// and a table may have millions.
class LogicalBlockWriter {
public:
    LogicalBlockWriter(const LBString& separationChar, const LBString& delimiterChar, LDPtfLogPart* logicalPart,
                       std::string& text);

    void write();

private:
    // The last entry of a part row's key section as far as it is written: whether there is one, its
    // length in characters from its first separation character on (with ASCII settings), and the
    // characters of the line before it (with other settings, which count the line whole).
    struct KeySection {
        bool hasEntry = false;
        int lastEntryLength = 0;
        int lastEntryStart = 0;
    };

    void appendHead();
    void appendGlobalProperties(LBListOb* globalProps);

    void measureColumns();
    void measureKeyNames();
    void measureKeyValues(unsigned long long r);
    int measuredKeyName(int c);
    int measuredComment(unsigned long long r, int rowNameLength);
    const LBString* makeRowName(unsigned long long r);
    void measureInjectedColumns(unsigned long long r);

    void appendHeaderLine();
    void makeInjectedHeader(LBString& section);
    void makeKeyHeader(LBString& section);
    void addKeyHeaderEntry(LBString& section, int c, LBString& defaultValue);

    void appendPartRows();
    void readAdditionalNames();
    void appendPartRow(unsigned long long r, TextAppender& out);
    KeySection appendKeyEntries(unsigned long long r, std::size_t lineStart, TextAppender& out);
    void appendComment(unsigned long long r, KeySection& keys, TextAppender& out);
    void appendClosingPadAndInjectedOpen(const KeySection& keys, std::size_t lineStart, TextAppender& out);
    void appendInjectedEntries(unsigned long long r, TextAppender& out);
    void appendAdditionalProperties(unsigned long long r, TextAppender& out);
    struct PropertyOpening {
        std::string first;
        std::string further;
    };
    PropertyOpening openingOf(long long k);
    const PropertyOpening& additionalOpening(long long k);
    void makeRoomForRowsAfter(unsigned long long r, std::size_t rowsStart, TextAppender& out);

    void readCell(unsigned long long row, int column, LBString& text);
    void readHeaderCell(unsigned long long row, int column, LBString& text);

    LDPtfLogPart* part;
    std::string* block;
    const LBString* partName;
    LBTableEx* table;
    unsigned int lastRow;
    // Part rows are numbered unsigned, as the table's last row is, and compared with it so: a
    // negative first part row reads as a row of 2^31 or more, past the last row of any table a host
    // can hold, and the block has no part rows.
    const unsigned long long firstRow;
    const int partNameLength;
    // Of each part row, whether the measuring pass found its comment empty (1) or did not look (0).
    std::vector<unsigned char> emptyComments;
    const Columns keyColumns;
    const Columns injectedColumns;
    const Columns additionalColumns;
    const char* sep;
    const char* delim;
    const RowPieces pieces;
    bool piecesAddUp;
    ColumnWidths widths;
    RangeWidths keyWidths;
    RangeWidths injectedWidths;
    // What part rows write before the values of the first additional columns, and of a column further
    // on.
    std::vector<PropertyOpening> additionalOpenings;
    PropertyOpening laterOpening;
    LBString cell;
    LBString comment;
    LBString mark;
    LBString rowName;
    LBString propertyName;
};

}  // namespace

LogicalBlockWriter::LogicalBlockWriter(const LBString& separationChar, const LBString& delimiterChar,
                                       LDPtfLogPart* logicalPart, std::string& text)
    : part(logicalPart), block(&text), partName(part->getName()), table(part->getPartRowTable()),
      lastRow(table->getLastRowId()), firstRow(static_cast<unsigned int>(part->getPartRowStartId())),
      partNameLength(partName->getLength()),
      emptyComments(firstRow <= lastRow ? static_cast<std::size_t>(lastRow - firstRow + 1) : 0, 0),
      keyColumns(part->keyPropExists(), part->getKeyPropStartCol(), part->getKeyPropEndCol()),
      injectedColumns(part->injectedPropExists(), part->getInjectedPropStartCol(), part->getInjectedPropEndCol()),
      additionalColumns(part->addPropExists(), part->getAddPropStartCol(), part->getAddPropEndCol()),
      sep(separationChar.getChar()), delim(delimiterChar.getChar()), pieces(separationChar, delimiterChar),
      piecesAddUp(isAscii(separationChar) && isAscii(delimiterChar)), keyWidths(keyColumns),
      injectedWidths(injectedColumns)
{
}

void LogicalBlockWriter::write()
{
    appendHead();
    measureColumns();
    appendHeaderLine();
    appendPartRows();
    // An empty line stands between the last part row (or the second separator line) and END_PART.
    block->append("\n");
    block->append(kEndPart);
    block->append("\n");
}

void LogicalBlockWriter::appendHead()
{
    block->append(kPartLineOpen);
    block->append(kPartNameQuote);
    BlockText::append(*block, *partName);
    block->append(kPartNameQuote);
    block->append("\n");
    LBListOb* globalProps = part->getGlobalPropList();
    if (globalProps != nullptr) {
        appendGlobalProperties(globalProps);
    }
    // The head ends with an empty line and the separator line.
    block->append("\n");
    block->append(kSeparatorLine);
    block->append("\n");
}

void LogicalBlockWriter::appendGlobalProperties(LBListOb* globalProps)
{
    globalProps->initPosition(nullptr);
    for (LBObject* element = globalProps->getNext(nullptr); element != nullptr;
         element = globalProps->getNext(nullptr)) {
        auto* entry = dynamic_cast<LBNameValue*>(element);
        if (entry == nullptr) {
            continue;
        }
        BlockText::append(*block, entry->name);
        block->append(kGlobalAssign);
        BlockText::append(*block, entry->value);
        block->append(kGlobalLineClose);
        block->append("\n");
    }
}

// Every row of the table, the header rows included, and the cells as stored: nothing is stripped
// and no separation character is counted. A key column is measured in the name row and in the part
// rows; the default counts only inside the name row's text of an optional key property, and the
// mark row not at all. Within a row the key columns come first, since their comment check may clear
// a cell that an injected column reads.
void LogicalBlockWriter::measureColumns()
{
    for (unsigned long long r = 0; r <= lastRow; ++r) {
        if (r == kNameRow) {
            measureKeyNames();
        } else if (r != kDefaultRow && r != kMarkRow) {
            measureKeyValues(r);
        }
        measureInjectedColumns(r);
    }
    keyWidths.addTo(widths);
    injectedWidths.addTo(widths);
    keyWidths.takeFrom(widths);
    injectedWidths.takeFrom(widths);
}

void LogicalBlockWriter::measureKeyNames()
{
    std::size_t i = 0;
    for (long long k = keyColumns.first; k <= keyColumns.last; ++k, ++i) {
        keyWidths.measure(i, measuredKeyName(columnNumber(k)));
    }
}

int LogicalBlockWriter::measuredKeyName(int c)
{
    readHeaderCell(kNameRow, c, cell);
    const int name = cell.getLength();
    readHeaderCell(kMarkRow, c, mark);
    if (!isOptionalMark(mark)) {
        return PtfLayout::keyNameMeasure(name, false, 0);
    }
    readHeaderCell(kDefaultRow, c, cell);
    return PtfLayout::keyNameMeasure(name, true, cell.getLength());
}

// Of the generated row name only its length is kept while the key cells are read: a comment equals
// the name without regard to case only when it is as long, and only then is the name made, from the
// same cells.
void LogicalBlockWriter::measureKeyValues(unsigned long long r)
{
    int rowNameLength = partNameLength;
    std::size_t i = 0;
    for (long long k = keyColumns.first; k <= keyColumns.last; ++k, ++i) {
        readCell(r, columnNumber(k), cell);
        int measured = cell.getLength();
        rowNameLength = PtfLayout::rowNameLength(rowNameLength, measured);
        if (k == keyColumns.last) {
            measured = PtfLayout::lastKeyMeasure(measured, measuredComment(r, rowNameLength));
        }
        keyWidths.measure(i, measured);
    }
}

// The length of row r's comment as the last key column measures it. A comment that repeats the
// row's generated name says nothing the row does not: it is cleared, and the empty text is stored
// back into the host's table, so that the table no longer holds it, the part row does not write it,
// and a later block of the same part finds it empty.
int LogicalBlockWriter::measuredComment(unsigned long long r, int rowNameLength)
{
    readCell(r, kCommentColumn, comment);
    int length = comment.getLength();
    if (length == rowNameLength && comment.compareNoCase(makeRowName(r), false) == 0) {
        comment.empty();
        table->setCell(static_cast<unsigned int>(r), kCommentColumn, comment);
        length = 0;
    }
    if (length == 0 && r >= firstRow) {
        emptyComments[static_cast<std::size_t>(r - firstRow)] = 1;
    }
    return length;
}

// The generated row name of row r, into rowName.
const LBString* LogicalBlockWriter::makeRowName(unsigned long long r)
{
    LBString key;
    rowName.empty();
    PtfLayout::appendRowName(rowName, partName->getChar(), keyColumns.count(), [&](std::size_t k) {
        readCell(r, columnNumber(keyColumns.first + static_cast<long long>(k)), key);
        return key.getChar();
    });
    return &rowName;
}

// An injected column is measured in every row, the default and mark rows included.
void LogicalBlockWriter::measureInjectedColumns(unsigned long long r)
{
    std::size_t i = 0;
    for (long long k = injectedColumns.first; k <= injectedColumns.last; ++k, ++i) {
        readCell(r, columnNumber(k), cell);
        injectedWidths.measure(i, cell.getLength());
    }
}

void LogicalBlockWriter::appendHeaderLine()
{
    block->append(kHeaderOpen);
    LBString injectedHeader;
    makeInjectedHeader(injectedHeader);
    LBString keyHeader;
    makeKeyHeader(keyHeader);

    BlockText::append(*block, keyHeader);
    if (!injectedHeader.isEmpty(false)) {
        block->append(kInjectedOpen);
        BlockText::append(*block, injectedHeader);
    }
    block->append(kHeaderClose);
    block->append("\n");
    block->append(kSeparatorLine);
    block->append("\n");
}

// Each injected name is padded from its length without the two separation characters that enclose
// it, where the key entries of the header count them in and a part row's entries count their
// closing one. So the key entries and the " = " line up in all lines of a block, and the header's
// injected entries do not: with a one-character separation character each runs two characters
// wider than the same column's entries in the part rows.
void LogicalBlockWriter::makeInjectedHeader(LBString& section)
{
    for (long long k = injectedColumns.first; k <= injectedColumns.last; ++k) {
        const int c = columnNumber(k);
        readHeaderCell(kNameRow, c, cell);
        stripBothQuotes(cell);
        section.append(sep);
        section.append(cell.getChar());
        section.append(sep);
        appendBlanks(section, PtfLayout::blanksAfter(Padding::PastWidth, widths.of(c), cell.getLength()));
        if (k != injectedColumns.last) {
            section.append(delim);
        }
    }
}

void LogicalBlockWriter::makeKeyHeader(LBString& section)
{
    LBString defaultValue;
    for (long long k = keyColumns.first; k <= keyColumns.last; ++k) {
        addKeyHeaderEntry(section, columnNumber(k), defaultValue);
        if (k != keyColumns.last) {
            section.append(delim);
        }
    }
}

// The name enclosed in separation characters and, for an optional key property, its default; then
// blanks up to one past the column's width. The mark is compared as stored, name and default
// without their quotes.
void LogicalBlockWriter::addKeyHeaderEntry(LBString& section, int c, LBString& defaultValue)
{
    readHeaderCell(kNameRow, c, cell);
    stripBothQuotes(cell);
    readHeaderCell(kDefaultRow, c, defaultValue);
    stripBothQuotes(defaultValue);
    readHeaderCell(kMarkRow, c, mark);

    const int entryStart = section.getLength();
    section.append(sep);
    section.append(cell.getChar());
    section.append(sep);
    if (isOptionalMark(mark)) {
        section.append(kOptionalOpen);
        if (!defaultValue.isEmpty(false)) {
            section.append(kOptionalDefault);
            section.append(sep);
            section.append(defaultValue.getChar());
            section.append(sep);
        }
        section.append(kOptionalClose);
    }
    const int e = section.getLength() - entryStart;
    appendBlanks(section, PtfLayout::blanksAfter(Padding::PastWidth, widths.of(c), e));
}

void LogicalBlockWriter::appendPartRows()
{
    if (firstRow > lastRow) {
        return;
    }
    readAdditionalNames();
    TextAppender out(*block);
    const std::size_t rowsStart = out.size();
    out.advance(TextAppender::put(out.room(1), kRowOpen));
    for (unsigned long long r = firstRow; r <= lastRow; ++r) {
        appendPartRow(r, out);
        if (r == firstRow + kRowSample && r < lastRow) {
            makeRoomForRowsAfter(r, rowsStart, out);
        }
    }
    out.close();
}

// The additional columns' property names are those of row 0, which the block never changes.
void LogicalBlockWriter::readAdditionalNames()
{
    for (long long k = additionalColumns.first; k <= additionalColumns.last && additionalOpenings.size() < kNamesKept;
         ++k) {
        additionalOpenings.push_back(openingOf(k));
    }
}

// What a part row writes before an additional column's value, as the first of the row's additional
// properties and as a further one: ": " or ", ", the column's name, " = " and sep.
LogicalBlockWriter::PropertyOpening LogicalBlockWriter::openingOf(long long k)
{
    readHeaderCell(kNameRow, columnNumber(k), propertyName);
    const CellText name = textOf(propertyName);
    std::string rest(name.bytes, name.size);
    rest.append(kAdditionalAssign).append(pieces.sep.bytes, pieces.sep.size);
    return PropertyOpening{kAdditionalOpen + rest, kAdditionalNext + rest};
}

// A part row is written straight into the block in its final order: the key section with the
// comment and the closing pad, " = " and the injected section, ": " and the additional properties.
// The row is only read here, so the order of reading changes nothing. The row's leading blank is
// written with the line end of the row before, or before the first row.
void LogicalBlockWriter::appendPartRow(unsigned long long r, TextAppender& out)
{
    const std::size_t lineStart = out.size() - 1;
    KeySection keys = appendKeyEntries(r, lineStart, out);
    appendComment(r, keys, out);
    appendClosingPadAndInjectedOpen(keys, lineStart, out);
    appendInjectedEntries(r, out);
    appendAdditionalProperties(r, out);
    char* at = TextAppender::put(out.room(2), kRowClose);
    out.advance(r < lastRow ? TextAppender::put(at, kRowOpen) : at);
}

// Each key value without its quotes, enclosed in separation characters and padded to its column's
// width, but for the last, which the closing pad fills out after the comment.
LogicalBlockWriter::KeySection LogicalBlockWriter::appendKeyEntries(unsigned long long r, std::size_t lineStart,
                                                                    TextAppender& out)
{
    KeySection keys;
    std::size_t i = 0;
    for (long long k = keyColumns.first; k <= keyColumns.last; ++k, ++i) {
        const bool last = k == keyColumns.last;
        readCell(r, columnNumber(k), cell);
        stripBothQuotes(cell);
        const CellText text = textOf(cell);
        if (last) {
            keys.hasEntry = true;
            keys.lastEntryLength = PtfLayout::lastKeyEntryLength(text.length, pieces.sep.length);
            if (!piecesAddUp) {
                keys.lastEntryStart = LBString(out.terminated() + lineStart).getLength();
            }
        }
        appendEntry(out, pieces, text, last ? 0 : rowEntryBlanks(keyWidths[i], text, pieces), !last);
    }
    return keys;
}

// A comment that holds nothing but blanks is not written; it was measured all the same. One that
// the measuring pass found empty is not read again.
void LogicalBlockWriter::appendComment(unsigned long long r, KeySection& keys, TextAppender& out)
{
    if (emptyComments[static_cast<std::size_t>(r - firstRow)] != 0) {
        return;
    }
    readCell(r, kCommentColumn, comment);
    const char* bytes = comment.getChar();
    if (bytes[0] == '\0' || comment.isEmpty(true)) {
        return;
    }
    const CellText text = textOf(comment, bytes);
    char* at = out.room(pieces.commentOpen.size + text.size + 1);
    at = pieces.commentOpen.putInto(at);
    at = TextAppender::put(at, text.bytes, text.size);
    out.advance(TextAppender::put(at, kCommentClose));
    keys.lastEntryLength = PtfLayout::withComment(keys.lastEntryLength, text.length);
}

// The last key entry, counted from its first separation character through the comment, is padded
// with blanks to one past the width of the last key column; without a key entry there is nothing to
// pad. With ASCII settings no character of the key section spans two of its pieces, and the entry's
// length is the sum of theirs; otherwise the line is counted whole, as a string holding it counts
// it. " = " opens the injected section, when there is one.
void LogicalBlockWriter::appendClosingPadAndInjectedOpen(const KeySection& keys, std::size_t lineStart,
                                                         TextAppender& out)
{
    int blanks = 0;
    if (keys.hasEntry) {
        const int e = piecesAddUp ? keys.lastEntryLength
                                  : LBString(out.terminated() + lineStart).getLength() - keys.lastEntryStart;
        blanks = PtfLayout::blanksAfter(Padding::PastWidth, keyWidths[keyColumns.count() - 1], e);
    }
    const bool injected = injectedColumns.first <= injectedColumns.last;
    char* at = out.room(static_cast<std::size_t>(blanks) + pieces.injectedOpen.size);
    at = TextAppender::putBlanks(at, blanks);
    out.advance(injected ? pieces.injectedOpen.putInto(at) : at);
}

// Each injected value without its quotes, enclosed in separation characters and padded to its
// column's width. A section with a column is never empty: the separation character never is.
void LogicalBlockWriter::appendInjectedEntries(unsigned long long r, TextAppender& out)
{
    std::size_t i = 0;
    for (long long k = injectedColumns.first; k <= injectedColumns.last; ++k, ++i) {
        readCell(r, columnNumber(k), cell);
        stripBothQuotes(cell);
        const CellText text = textOf(cell);
        appendEntry(out, pieces, text, rowEntryBlanks(injectedWidths[i], text, pieces), k != injectedColumns.last);
    }
}

// Each additional cell that is not empty, name and value as stored, neither stripped nor padded. A
// cell of blanks alone is not empty and is written.
void LogicalBlockWriter::appendAdditionalProperties(unsigned long long r, TextAppender& out)
{
    bool first = true;
    for (long long k = additionalColumns.first; k <= additionalColumns.last; ++k) {
        readCell(r, columnNumber(k), cell);
        const char* bytes = cell.getChar();
        if (bytes[0] == '\0') {
            continue;
        }
        const CellText value = textOf(cell, bytes);
        const PropertyOpening& opening = additionalOpening(k);
        const std::string& open = first ? opening.first : opening.further;
        first = false;
        char* at = out.room(open.size() + value.size + pieces.sep.size);
        at = TextAppender::put(at, open.data(), open.size());
        at = TextAppender::put(at, value.bytes, value.size);
        out.advance(pieces.sep.putInto(at));
    }
}

const LogicalBlockWriter::PropertyOpening& LogicalBlockWriter::additionalOpening(long long k)
{
    const auto index = static_cast<unsigned long long>(k - additionalColumns.first);
    if (index < additionalOpenings.size()) {
        return additionalOpenings[index];
    }
    laterOpening = openingOf(k);
    return laterOpening;
}

// Once a sample of part rows is written, room for the rest at their mean size and a little more, so
// that a large block is not grown by doubling and copying.
void LogicalBlockWriter::makeRoomForRowsAfter(unsigned long long r, std::size_t rowsStart, TextAppender& out)
{
    const std::size_t rowBytes = (out.size() - rowsStart) / (kRowSample + 1);
    out.reserve((rowBytes + rowBytes / 8 + 1) * static_cast<std::size_t>(lastRow - r) + 16);
}

// The cell's text in a row of the table, which the row loops never take past the last row; an empty
// text for a negative column, which does not exist whatever the table would answer for it.
void LogicalBlockWriter::readCell(unsigned long long row, int column, LBString& text)
{
    if (column < 0) {
        text.empty();
        return;
    }
    table->getCell(static_cast<unsigned int>(row), column, text);
}

// The same for a row of names, defaults or marks, which a short table may lack: a row past the last
// row does not exist either.
void LogicalBlockWriter::readHeaderCell(unsigned long long row, int column, LBString& text)
{
    if (row > lastRow) {
        text.empty();
        return;
    }
    readCell(row, column, text);
}

LogicalPartBlock::LogicalPartBlock(const LBString& separationChar, const LBString& delimiterChar)
    : separationChar(separationChar), delimiterChar(delimiterChar)
{
}

void LogicalPartBlock::append(LDPtfLogPart* part, std::string& text)
{
    LogicalBlockWriter(separationChar, delimiterChar, part, text).write();
}
