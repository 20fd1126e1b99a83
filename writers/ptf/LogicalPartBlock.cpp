#include "LogicalPartBlock.h"

#include <cstring>

#include "BlockText.h"
#include "ColumnWidths.h"
#include "LBListOb.h"
#include "LBNameValue.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "PtfSyntax.h"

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
using PtfSyntax::kAdditionalAssign;
using PtfSyntax::kAdditionalNext;
using PtfSyntax::kAdditionalOpen;
using PtfSyntax::kColumnRoom;
using PtfSyntax::kCommentClose;
using PtfSyntax::kCommentOpen;
using PtfSyntax::kEndPart;
using PtfSyntax::kGlobalAssign;
using PtfSyntax::kGlobalLineClose;
using PtfSyntax::kHeaderClose;
using PtfSyntax::kHeaderOpen;
using PtfSyntax::kInjectedOpen;
using PtfSyntax::kMeasuredCommentMarks;
using PtfSyntax::kOptionalClose;
using PtfSyntax::kOptionalDefault;
using PtfSyntax::kOptionalMark;
using PtfSyntax::kOptionalMeasured;
using PtfSyntax::kOptionalOpen;
using PtfSyntax::kPartLineOpen;
using PtfSyntax::kPartNameQuote;
using PtfSyntax::kRowOpen;
using PtfSyntax::kSeparatorLine;

const char kRowClose = '\n';

// After this many part rows plus one, the block is given room for the rest at their mean size.
constexpr unsigned long long kRowSample = 63;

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

void appendBlanks(std::string& text, int count)
{
    if (count > 0) {
        text.append(static_cast<std::size_t>(count), ' ');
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

// The length, as LBString counts it, of the block's text from byte from on.
int charactersFrom(const std::string& block, std::size_t from) { return LBString(block.c_str() + from).getLength(); }

void stripBothQuotes(LBString& text)
{
    text.stripQuotes('\'');
    text.stripQuotes('"');
}

bool isOptionalMark(const LBString& mark) { return mark.compareNoCase(kOptionalMark, false) == 0; }

// Column and row loops run on wider counters than the numbers they visit, so that a range ending
// at the largest int, or a last row at the largest unsigned value, still ends the loop.
int columnNumber(long long column) { return static_cast<int>(column); }

// Bytes that a text adds to a generated row name.
std::size_t rowNameBytesOf(const LBString& text) { return std::strlen(text.getChar()); }

// The separation character and the delimiter as a part row's entries write them, taken once.
struct EntryMarks {
    const char* sep = nullptr;
    std::size_t sepSize = 0;
    const char* delim = nullptr;
    std::size_t delimSize = 0;
};

// One entry of a part row: sep, the text, sep, blanks (none for a count below 1) and the delimiter
// when there is one.
void appendEntry(std::string& block, const EntryMarks& marks, const LBString& text, int blanks, bool withDelimiter)
{
    const char* value = text.getChar();
    block.append(marks.sep, marks.sepSize);
    block.append(value, std::strlen(value));
    block.append(marks.sep, marks.sepSize);
    if (blanks > 0) {
        block.append(static_cast<std::size_t>(blanks), ' ');
    }
    if (withDelimiter) {
        block.append(marks.delim, marks.delimSize);
    }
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
    // The generated row name of a part row while its key cells are measured: only its length in
    // bytes, and whether it has begun.
    struct RowNameLength {
        std::size_t bytes = 0;
        bool empty = true;
    };

    // The key section of a part row as far as it is written: its length in characters, and where
    // its last entry starts (-1 while there is none).
    struct KeySection {
        int length = 0;
        int lastEntryStart = -1;
    };

    void appendHead();
    void appendGlobalProperties(LBListOb* globalProps);

    void measureColumns();
    void measureKeyColumns(unsigned long long r);
    int measuredKeyName(int c);
    int measuredKeyValue(unsigned long long r, long long k, RowNameLength& rowNameLength);
    int measuredComment(unsigned long long r, long long k, std::size_t rowNameBytes);
    const LBString* makeRowName(unsigned long long r, long long lastKey);
    void measureInjectedColumns(unsigned long long r);

    void appendHeaderLine();
    void makeInjectedHeader(LBString& section);
    void makeKeyHeader(LBString& section);
    void addKeyHeaderEntry(LBString& section, int c, LBString& defaultValue);

    void appendPartRows();
    void takeEntryMarks();
    void appendPartRow(unsigned long long r);
    KeySection appendKeyEntries(unsigned long long r, std::size_t lineStart);
    void appendComment(unsigned long long r, KeySection& keys);
    void appendClosingPad(const KeySection& keys, std::size_t lineStart);
    void appendInjectedEntries(unsigned long long r);
    void appendAdditionalProperties(unsigned long long r);
    void makeRoomForRowsAfter(unsigned long long r, std::size_t rowsStart);

    void readCell(unsigned long long row, int column, LBString& text);
    void readHeaderCell(unsigned long long row, int column, LBString& text);

    const LBString& separationChar;
    const LBString& delimiterChar;

    LDPtfLogPart* part;
    std::string* block;
    const LBString* partName;
    LBTableEx* table;
    unsigned int lastRow;
    const char* sep;
    const char* delim;
    int sepLength;
    // Taken when the part rows begin.
    int delimLength = 0;
    EntryMarks marks;
    bool piecesAddUp = false;
    ColumnWidths widths;
    LBString cell;
    LBString comment;
    LBString mark;
    LBString rowName;
    LBString propertyName;
};

}  // namespace

LogicalBlockWriter::LogicalBlockWriter(const LBString& separationChar, const LBString& delimiterChar,
                                       LDPtfLogPart* logicalPart, std::string& text)
    : separationChar(separationChar), delimiterChar(delimiterChar), part(logicalPart), block(&text),
      partName(part->getName()), table(part->getPartRowTable()), lastRow(table->getLastRowId()),
      sep(separationChar.getChar()), delim(delimiterChar.getChar()), sepLength(separationChar.getLength())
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
// and no separation character is counted.
void LogicalBlockWriter::measureColumns()
{
    for (unsigned long long r = 0; r <= lastRow; ++r) {
        measureKeyColumns(r);
        measureInjectedColumns(r);
    }
}

// A key column is measured in the name row and in the part rows; the default counts only inside
// the name row's text of an optional key property, and the mark row not at all.
void LogicalBlockWriter::measureKeyColumns(unsigned long long r)
{
    RowNameLength rowNameLength;
    for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
        const int c = columnNumber(k);
        if (r == kDefaultRow || r == kMarkRow) {
            continue;
        }
        const int measured = r == kNameRow ? measuredKeyName(c) : measuredKeyValue(r, k, rowNameLength);
        widths.widen(c, measured + kColumnRoom);
    }
}

int LogicalBlockWriter::measuredKeyName(int c)
{
    readHeaderCell(kNameRow, c, cell);
    int measured = cell.getLength();
    readHeaderCell(kMarkRow, c, mark);
    if (isOptionalMark(mark)) {
        readHeaderCell(kDefaultRow, c, cell);
        measured += lengthOf(kOptionalMeasured) + cell.getLength();
    }
    return measured;
}

// Of the generated row name only its byte length is kept while the key cells are read: a comment
// equals the name without regard to case only when it is as long, and only then is the name made,
// from the same cells.
int LogicalBlockWriter::measuredKeyValue(unsigned long long r, long long k, RowNameLength& rowNameLength)
{
    const int c = columnNumber(k);
    readCell(r, c, cell);
    int measured = cell.getLength();
    rowNameLength.bytes += (rowNameLength.empty ? rowNameBytesOf(*partName) + 1 : 1) + rowNameBytesOf(cell);
    rowNameLength.empty = false;
    if (c == part->getKeyPropEndCol()) {
        measured += measuredComment(r, k, rowNameLength.bytes);
    }
    return measured;
}

// A part row's generated name is the part name, "-" and the row's key values joined by ",". A
// comment that equals it without regard to case says nothing the row does not: it is cleared, and
// the empty text is stored back into the host's table, so that the table no longer holds it, the
// part row does not write it, and a later block of the same part finds it empty.
int LogicalBlockWriter::measuredComment(unsigned long long r, long long k, std::size_t rowNameBytes)
{
    readCell(r, kCommentColumn, comment);
    if (std::strlen(comment.getChar()) == rowNameBytes && comment.compareNoCase(makeRowName(r, k), false) == 0) {
        comment.empty();
        table->setCell(static_cast<unsigned int>(r), kCommentColumn, comment);
    }
    return lengthOf(kMeasuredCommentMarks) + comment.getLength();
}

// The generated row name of row r over the key columns from the first up to lastKey, into rowName.
const LBString* LogicalBlockWriter::makeRowName(unsigned long long r, long long lastKey)
{
    LBString key;
    rowName.empty();
    for (long long k = part->getKeyPropStartCol(); k <= lastKey; ++k) {
        readCell(r, columnNumber(k), key);
        if (rowName.isEmpty(false)) {
            rowName.append(part->getName()->getChar());
            rowName.append("-");
        } else {
            rowName.append(",");
        }
        rowName.append(key.getChar());
    }
    return &rowName;
}

// An injected column is measured in every row, the default and mark rows included.
void LogicalBlockWriter::measureInjectedColumns(unsigned long long r)
{
    for (long long k = part->getInjectedPropStartCol();
         part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readCell(r, c, cell);
        widths.widen(c, cell.getLength() + kColumnRoom);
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
    for (long long k = part->getInjectedPropStartCol();
         part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readHeaderCell(kNameRow, c, cell);
        stripBothQuotes(cell);
        section.append(sep);
        section.append(cell.getChar());
        section.append(sep);
        const int width = widths.of(c);
        if (cell.getLength() <= width) {
            appendBlanks(section, width - cell.getLength() + 1);
        }
        if (c != part->getInjectedPropEndCol()) {
            section.append(delim);
        }
    }
}

void LogicalBlockWriter::makeKeyHeader(LBString& section)
{
    LBString defaultValue;
    for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
        const int c = columnNumber(k);
        addKeyHeaderEntry(section, c, defaultValue);
        if (c != part->getKeyPropEndCol()) {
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
    const int width = widths.of(c);
    if (e <= width) {
        appendBlanks(section, width - e + 1);
    }
}

// Part rows are numbered unsigned, as the table's last row is, and compared with it so: a negative
// first part row reads as a row of 2^31 or more, past the last row of any table a host can hold,
// and the block has no part rows.
void LogicalBlockWriter::appendPartRows()
{
    const unsigned long long firstRow = static_cast<unsigned int>(part->getPartRowStartId());
    takeEntryMarks();
    const std::size_t rowsStart = block->size();
    for (unsigned long long r = firstRow; r <= lastRow; ++r) {
        appendPartRow(r);
        if (r == firstRow + kRowSample && r < lastRow) {
            makeRoomForRowsAfter(r, rowsStart);
        }
    }
}

// With ASCII settings no character of a key section spans two of its pieces, and its length is the
// sum of theirs; otherwise the section is counted whole, as a string holding it counts it.
void LogicalBlockWriter::takeEntryMarks()
{
    delimLength = delimiterChar.getLength();
    marks.sep = separationChar.getChar();
    marks.sepSize = std::strlen(marks.sep);
    marks.delim = delimiterChar.getChar();
    marks.delimSize = std::strlen(marks.delim);
    piecesAddUp = isAscii(separationChar) && isAscii(delimiterChar);
}

// A part row is written straight into the block in its final order: the key section with the
// comment and the closing pad, " = " and the injected section, ": " and the additional properties.
// The row is only read here, so the order of reading changes nothing.
void LogicalBlockWriter::appendPartRow(unsigned long long r)
{
    const std::size_t lineStart = block->size();
    KeySection keys = appendKeyEntries(r, lineStart);
    appendComment(r, keys);
    appendClosingPad(keys, lineStart);
    appendInjectedEntries(r);
    appendAdditionalProperties(r);
    block->push_back(kRowClose);
}

// The leading blank and each key value without its quotes, enclosed in separation characters and
// padded to its column's width, but for the last, which the closing pad fills out after the comment.
LogicalBlockWriter::KeySection LogicalBlockWriter::appendKeyEntries(unsigned long long r, std::size_t lineStart)
{
    block->push_back(kRowOpen);
    KeySection keys;
    keys.length = 1;
    for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
        const int c = columnNumber(k);
        const bool last = c == part->getKeyPropEndCol();
        readCell(r, c, cell);
        stripBothQuotes(cell);
        keys.lastEntryStart = piecesAddUp ? keys.length : charactersFrom(*block, lineStart);
        const int blanks = last ? 0 : widths.of(c) - (cell.getLength() + sepLength);
        appendEntry(*block, marks, cell, blanks, !last);
        keys.length += 2 * sepLength + cell.getLength();
        if (!last) {
            keys.length += (blanks > 0 ? blanks : 0) + delimLength;
        }
    }
    return keys;
}

// A comment that holds nothing but blanks is not written; it was measured all the same.
void LogicalBlockWriter::appendComment(unsigned long long r, KeySection& keys)
{
    readCell(r, kCommentColumn, comment);
    if (!comment.isEmpty(true)) {
        block->append(kCommentOpen);
        BlockText::append(*block, comment);
        block->push_back(kCommentClose);
        keys.length += lengthOf(kCommentOpen) + 1 + comment.getLength();
    }
}

// The last key entry, counted from its first separation character through the comment, is padded
// with blanks to one past the width of the last key column. Without a key entry there is nothing
// to pad.
void LogicalBlockWriter::appendClosingPad(const KeySection& keys, std::size_t lineStart)
{
    if (keys.lastEntryStart < 0) {
        return;
    }
    const int e = (piecesAddUp ? keys.length : charactersFrom(*block, lineStart)) - keys.lastEntryStart;
    const int width = widths.of(part->getKeyPropEndCol());
    if (e <= width) {
        appendBlanks(*block, width - e + 1);
    }
}

// Each injected value without its quotes, enclosed in separation characters and padded to its
// column's width. A section with a column is never empty: the separation character never is.
void LogicalBlockWriter::appendInjectedEntries(unsigned long long r)
{
    bool first = true;
    for (long long k = part->getInjectedPropStartCol();
         part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readCell(r, c, cell);
        stripBothQuotes(cell);
        if (first) {
            block->append(kInjectedOpen);
            first = false;
        }
        appendEntry(*block, marks, cell, widths.of(c) - (cell.getLength() + sepLength),
                    c != part->getInjectedPropEndCol());
    }
}

// Each additional cell that is not empty, name and value as stored, neither stripped nor padded. A
// cell of blanks alone is not empty and is written.
void LogicalBlockWriter::appendAdditionalProperties(unsigned long long r)
{
    bool first = true;
    for (long long k = part->getAddPropStartCol(); part->addPropExists() && k <= part->getAddPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readCell(r, c, cell);
        if (cell.isEmpty(false)) {
            continue;
        }
        block->append(first ? kAdditionalOpen : kAdditionalNext);
        first = false;
        readHeaderCell(kNameRow, c, propertyName);
        BlockText::append(*block, propertyName);
        block->append(kAdditionalAssign);
        BlockText::append(*block, separationChar);
        BlockText::append(*block, cell);
        BlockText::append(*block, separationChar);
    }
}

// Once a sample of part rows is written, room for the rest at their mean size and a little more, so
// that a large block is not grown by doubling and copying.
void LogicalBlockWriter::makeRoomForRowsAfter(unsigned long long r, std::size_t rowsStart)
{
    const std::size_t rowBytes = (block->size() - rowsStart) / (kRowSample + 1);
    BlockText::makeRoom(*block, (rowBytes + rowBytes / 8 + 1) * static_cast<std::size_t>(lastRow - r) + 16);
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
