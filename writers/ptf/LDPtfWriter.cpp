#include "LDPtfWriter.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "LBNameValue.h"
#include "LBObjFind.h"
#include "LBPosition.h"
#include "LBTPtfProperty.h"
#include "LBTableEx.h"
#include "LBTreeNode.h"
#include "LDPtfLogPart.h"
#include "LDUtil.h"
#include "OutputFile.h"
#include "OutputMessage.h"

namespace {

const char* const kSeparationCharKey = "ZNT/Import/Csv/PtfSeparationChar";
const char* const kDelimiterCharKey = "ZNT/Import/Csv/PtfDelimiterChar";
const char* const kPropertyTemplatePath = "ZNT/Ptf/PtfProperty";
const char* const kFileHeader = "FILE_TYPE = MULTI_PHYS_TABLE;\n";
const char* const kFileEnd = "END.\n";
const char* const kSeparatorLine =
    "{========================================================================================}";

// The path test reports "104" for what cannot be written and "138" for a file that may not be replaced.
const OutputFile::Codes pathCodes = {OutputMessage::fileNotWritten, OutputMessage::fileExists};

// A target into the target list, which owns it once added.
void addTarget(LBListString& targets, const LBString& path)
{
    std::unique_ptr<LBString> target(new LBString(path));
    targets.add(target.get());
    target.release();
}

// The text of a path for a failure report; a failure before any path was in hand names none.
const char* textOf(const LBString* path)
{
    return path != nullptr ? path->getChar() : "";
}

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

// Blanks into a text of a block; returns how many.
int appendBlanks(std::string& text, int count)
{
    if (count <= 0) {
        return 0;
    }
    text.append(static_cast<std::size_t>(count), ' ');
    return count;
}

void appendText(std::string& to, const LBString& piece)
{
    to.append(piece.getChar());
}

// The separation character and the delimiter of a block, with their sizes in bytes, taken once.
struct EntryMarks {
    EntryMarks(const LBString& separation, const LBString& delimiter)
        : sep(separation.getChar()),
          sepSize(std::strlen(sep)),
          delim(delimiter.getChar()),
          delimSize(std::strlen(delim))
    {
    }
    const char* sep;
    std::size_t sepSize;
    const char* delim;
    std::size_t delimSize;
};

// One entry of a section: sep, the text, sep, blanks (none for a count below 1) and the delimiter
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

bool isAscii(const LBString& text)
{
    for (const char* at = text.getChar(); *at != '\0'; ++at) {
        if (static_cast<unsigned char>(*at) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Room for more bytes at the end of a text. The room at least doubles, so that many small requests
// (one per logical part of a file) cost no more than the text's own growth. The request is an
// estimate: when the system cannot give that much, the text grows as it is written instead.
void makeRoom(std::string& text, std::size_t more)
{
    const std::size_t needed = more <= text.max_size() - text.size() ? text.size() + more : text.max_size();
    if (needed > text.capacity()) {
        try {
            text.reserve(needed > 2 * text.capacity() ? needed : 2 * text.capacity());
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }
}

// The length, as LBString counts it, of the block's text from byte from on.
int charactersFrom(const std::string& block, std::size_t from)
{
    return LBString(block.c_str() + from).getLength();
}

// The cell's text, or an empty text for a negative column or a row past the table's last row:
// such cells do not exist, whatever the table would answer for them.
void readCell(LBTableEx* table, unsigned int lastRow, unsigned long long row, int column, LBString& text)
{
    if (column < 0 || row > lastRow) {
        text.empty();
        return;
    }
    table->getCell(static_cast<unsigned int>(row), column, text);
}

void stripBothQuotes(LBString& text)
{
    text.stripQuotes('\'');
    text.stripQuotes('"');
}

bool isOptionalMark(const LBString& mark)
{
    return mark.compareNoCase("O", false) == 0;
}

// Column widths: a store that grows with the largest column number measured, up to a bound; the
// columns beyond it, up to the largest int, have a sparse store of their own, so that a high column
// number costs no more memory than a low one. A negative column has no width.
struct ColumnWidths {
    static constexpr std::size_t denseColumns = std::size_t{1} << 16;
    std::vector<int> dense;
    std::map<int, int> sparse;
};

int widthOf(const ColumnWidths& widths, int column)
{
    if (column < 0) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(column);
    if (index >= ColumnWidths::denseColumns) {
        const auto found = widths.sparse.find(column);
        return found != widths.sparse.end() ? found->second : 0;
    }
    return index < widths.dense.size() ? widths.dense[index] : 0;
}

void widen(ColumnWidths& widths, int column, int width)
{
    if (column < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(column);
    int* stored = nullptr;
    if (index >= ColumnWidths::denseColumns) {
        stored = &widths.sparse[column];
    } else {
        if (index >= widths.dense.size()) {
            widths.dense.resize(index + 1, 0);
        }
        stored = &widths.dense[index];
    }
    if (width > *stored) {
        *stored = width;
    }
}

// Column and row loops run on wider counters than the numbers they visit, so that a range ending
// at the largest int, or a last row at the largest unsigned value, still ends the loop.
int columnNumber(long long column)
{
    return static_cast<int>(column);
}

// The generated row name of row r over the key columns from the first up to lastKey: the part
// name, "-" and the key cells joined by ",". Into name, which is returned.
const LBString* makeRowName(LDPtfLogPart* part, LBTableEx* table, unsigned int lastRow, unsigned long long r,
                            long long lastKey, LBString& name)
{
    LBString cell;
    name.empty();
    for (long long k = part->getKeyPropStartCol(); k <= lastKey; ++k) {
        readCell(table, lastRow, r, columnNumber(k), cell);
        if (name.isEmpty(false)) {
            name.append(part->getName()->getChar());
            name.append("-");
        } else {
            name.append(",");
        }
        name.append(cell.getChar());
    }
    return &name;
}

// Bytes that a text adds to a generated row name.
std::size_t rowNameBytesOf(const LBString& text)
{
    return std::strlen(text.getChar());
}

}  // namespace

LDPtfWriter::LDPtfWriter(LBListOb* logParts, LBListOb* defaultPartNames)
    : LBObject(),
      logParts(logParts),
      defaultPartNames(defaultPartNames),
      ptfStrList(nullptr),
      targetFiles(nullptr),
      allPartsToOneFile(false),
      separationChar(),
      delimiterChar()
{
    std::unique_ptr<LBListString> lines(new LBListString(true, false, false, 0));
    targetFiles = new LBListString(true, true, false, 0);
    ptfStrList = lines.release();

    LDUtil::getFromGlobalData(&separationChar, kSeparationCharKey, false, false);
    if (separationChar.isEmpty(false)) {
        separationChar = "'";
    }
    LDUtil::getFromGlobalData(&delimiterChar, kDelimiterCharKey, false, false);
    if (delimiterChar.isEmpty(false)) {
        delimiterChar = "|";
    }
}

// A copy holds lists of its own with copies of the strings, so that no two writers delete the
// same list.
LDPtfWriter::LDPtfWriter(const LDPtfWriter& other)
    : LBObject(other),
      logParts(other.logParts),
      defaultPartNames(other.defaultPartNames),
      ptfStrList(nullptr),
      targetFiles(nullptr),
      allPartsToOneFile(other.allPartsToOneFile),
      separationChar(other.separationChar),
      delimiterChar(other.delimiterChar)
{
    std::unique_ptr<LBListString> lines(OutputFile::copyOfLines(*other.ptfStrList, false));
    targetFiles = OutputFile::copyOfLines(*other.targetFiles, true);
    ptfStrList = lines.release();
}

// Everything that may fail is made before the writer changes: when memory runs out, the writer
// stays as it was. Assignment has no status to report into.
LDPtfWriter& LDPtfWriter::operator=(const LDPtfWriter& other)
{
    if (this == &other) {
        return *this;
    }
    try {
        std::unique_ptr<LBListString> lines(OutputFile::copyOfLines(*other.ptfStrList, false));
        std::unique_ptr<LBListString> targets(OutputFile::copyOfLines(*other.targetFiles, true));
        LBString separation(other.separationChar);
        LBString delimiter(other.delimiterChar);
        LBObject::operator=(other);
        delete ptfStrList;
        delete targetFiles;
        logParts = other.logParts;
        defaultPartNames = other.defaultPartNames;
        ptfStrList = lines.release();
        targetFiles = targets.release();
        allPartsToOneFile = other.allPartsToOneFile;
        separationChar = std::move(separation);
        delimiterChar = std::move(delimiter);
    } catch (...) {
    }
    return *this;
}

LDPtfWriter::~LDPtfWriter()
{
    delete ptfStrList;
    delete targetFiles;
}

// No exception leaves init: when memory runs out, the path in hand is reported with "104", as a
// target that cannot be written, and init gives false. Before a part's own path is in hand, its
// file name stands for it.
bool LDPtfWriter::init(LBString* path, bool overwrite, LBStatus* status)
{
    const LBString* inHand = path;
    try {
        if (path != nullptr) {
            allPartsToOneFile = true;
            if (!verifyPath(path, overwrite, status)) {
                return false;
            }
            addTarget(*targetFiles, *path);
            return true;
        }

        if (logParts == nullptr) {
            return true;
        }
        LBString* previousPath = nullptr;
        logParts->initPosition(nullptr);
        for (LBObject* element = logParts->getNext(nullptr); element != nullptr;
             element = logParts->getNext(nullptr)) {
            auto* part = dynamic_cast<LDPtfLogPart*>(element);
            if (part == nullptr) {
                continue;
            }
            inHand = part->getPtfFilename();
            LBString* partPath = part->getPtfFilePath(previousPath, '/');
            if (partPath == nullptr) {
                break;
            }
            inHand = partPath;
            if (!verifyPath(partPath, overwrite, status)) {
                return false;
            }
            addTarget(*targetFiles, *partPath);
            previousPath = partPath;
        }
        return true;
    } catch (...) {
        return OutputFile::reportFailure(status, OutputMessage::fileNotWritten, textOf(inHand));
    }
}

// No exception leaves writePtfFile: when memory runs out while a target is generated or written,
// the target is reported with "104" and the walk ends, as after a write that fails. The stream
// that was not closed has left the file as it was.
void LDPtfWriter::writePtfFile(LBStatus* status)
{
    LBString* target = nullptr;
    try {
        targetFiles->initPosition(nullptr);
        for (target = targetFiles->getNext(nullptr); target != nullptr; target = targetFiles->getNext(nullptr)) {
            // The file text is made as write adds the target's lines: each goes into targetText too,
            // followed by "\n", so that the text never has to be joined from the list again.
            targetText.clear();
            write(target, status);
            if (!OutputFile::writeWhole(target->getChar(), targetText.c_str(), OutputMessage::fileNotWritten,
                                        status)) {
                break;
            }
        }
    } catch (...) {
        OutputFile::reportFailure(status, OutputMessage::fileNotWritten, textOf(target));
    }
    std::string().swap(targetText);  // the text of a large file is not kept once written
}

LBListString* LDPtfWriter::getPtfStrList()
{
    return ptfStrList;
}

bool LDPtfWriter::verifyPath(LBString* path, bool overwrite, LBStatus* status)
{
    return OutputFile::checkPath(path, overwrite, pathCodes, status);
}

LBStatus* LDPtfWriter::write(LBString* target, LBStatus* status)
{
    addLine(kFileHeader);

    if (logParts != nullptr) {
        logParts->initPosition(nullptr);
        for (LBObject* element = logParts->getNext(nullptr); element != nullptr;
             element = logParts->getNext(nullptr)) {
            auto* part = dynamic_cast<LDPtfLogPart*>(element);
            if (part == nullptr) {
                continue;
            }
            if (allPartsToOneFile || part->getPtfFilename()->compareNoCase(target, false) == 0) {
                writeLogPart(part);
            }
        }
    } else if (defaultPartNames != nullptr) {
        const int size = defaultPartNames->getSize();
        if (size == 1) {
            // A list of one element holds a part name; anything else (a heading row alone) has none.
            auto* name = dynamic_cast<LBString*>(defaultPartNames->getAt(0));
            if (name != nullptr) {
                LBString partName(*name);
                partName.upperCase();
                writeDefaultLogPart(&partName);
            }
        } else if (size >= 2) {
            defaultPartNames->initPosition(nullptr);
            defaultPartNames->getNext(nullptr);  // the heading row
            int rowsLeft = size - 1;
            bool firstBlock = true;
            for (LBObject* element = defaultPartNames->getNext(nullptr); element != nullptr;
                 element = defaultPartNames->getNext(nullptr)) {
                --rowsLeft;
                auto* row = dynamic_cast<LBListOb*>(element);
                if (row == nullptr) {
                    continue;
                }
                row->initPosition(nullptr);
                auto* name = dynamic_cast<LBString*>(row->getNext(nullptr));
                if (name == nullptr) {
                    continue;  // a row without a part name
                }
                LBString partName(*name);
                const std::size_t blockStart = targetText.size();
                writeDefaultLogPart(&partName);
                // Every default block holds the same template sections, so the first tells the size
                // of the rest: room for them at once rather than a text grown by doubling.
                if (firstBlock && rowsLeft > 0) {
                    const std::size_t blockBytes = targetText.size() - blockStart;
                    makeRoom(targetText, (blockBytes + blockBytes / 8) * static_cast<std::size_t>(rowsLeft));
                    firstBlock = false;
                }
            }
        }
    }

    addLine(kFileEnd);
    return status;
}

void LDPtfWriter::writeLogPart(LDPtfLogPart* part)
{
    const LBString& partName = *part->getName();
    LBTableEx* table = part->getPartRowTable();
    const unsigned int lastRow = table->getLastRowId();
    const char* sep = separationChar.getChar();
    const char* delim = delimiterChar.getChar();
    const int sepLength = separationChar.getLength();

    LBString cell;
    LBString comment;
    LBString mark;
    // The block is written straight into the file text, and becomes its line there.
    std::string& block = targetText;
    const std::size_t blockStart = block.size();

    // Head.
    block.append("PART '");
    appendText(block, partName);
    block.append("'\n");
    LBListOb* globalProps = part->getGlobalPropList();
    if (globalProps != nullptr) {
        globalProps->initPosition(nullptr);
        for (LBObject* element = globalProps->getNext(nullptr); element != nullptr;
             element = globalProps->getNext(nullptr)) {
            auto* entry = dynamic_cast<LBNameValue*>(element);
            if (entry == nullptr) {
                continue;
            }
            appendText(block, entry->name);
            block.append(" = ");
            appendText(block, entry->value);
            block.append(" \n");
        }
    }
    block.append("\n");
    block.append(kSeparatorLine);
    block.append("\n");

    // Measuring pass.
    ColumnWidths widths;
    LBString rowName;
    for (unsigned long long r = 0; r <= lastRow; ++r) {
        // M1. Of the generated row name only its byte length is kept while the key cells are read:
        // a comment equals the name without regard to case only when it is as long, and only then
        // is the name made, from the same cells.
        std::size_t rowNameBytes = 0;
        bool rowNameEmpty = true;

        // M2, with M3 at the last key column.
        for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
            const int c = columnNumber(k);
            if (r == 1 || r == 2) {
                continue;
            }
            int measured = 0;
            if (r == 0) {
                readCell(table, lastRow, 0, c, cell);
                measured = cell.getLength();
                readCell(table, lastRow, 2, c, mark);
                if (isOptionalMark(mark)) {
                    readCell(table, lastRow, 1, c, cell);
                    measured += 7 + cell.getLength();  // "(OPT = " and the default
                }
            } else {
                readCell(table, lastRow, r, c, cell);
                measured = cell.getLength();
                rowNameBytes += (rowNameEmpty ? rowNameBytesOf(partName) + 1 : 1) + rowNameBytesOf(cell);
                rowNameEmpty = false;

                if (c == part->getKeyPropEndCol()) {
                    // M3
                    readCell(table, lastRow, r, 1, comment);
                    if (std::strlen(comment.getChar()) == rowNameBytes &&
                        comment.compareNoCase(makeRowName(part, table, lastRow, r, k, rowName), false) == 0) {
                        comment.empty();
                        table->setCell(static_cast<unsigned int>(r), 1, comment);
                    }
                    measured += 3 + comment.getLength();  // "(~", the comment, ")"
                }
            }
            widen(widths, c, measured + 3);
        }

        // M4
        for (long long k = part->getInjectedPropStartCol();
             part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
            const int c = columnNumber(k);
            readCell(table, lastRow, r, c, cell);
            widen(widths, c, cell.getLength() + 3);
        }
    }

    // Header line.
    // H1
    block.append(":");

    // H2
    LBString injectedHeader;
    for (long long k = part->getInjectedPropStartCol();
         part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readCell(table, lastRow, 0, c, cell);
        stripBothQuotes(cell);
        injectedHeader.append(sep);
        injectedHeader.append(cell.getChar());
        injectedHeader.append(sep);
        const int width = widthOf(widths, c);
        if (cell.getLength() <= width) {
            appendBlanks(injectedHeader, width - cell.getLength() + 1);
        }
        if (c != part->getInjectedPropEndCol()) {
            injectedHeader.append(delim);
        }
    }

    // H3
    LBString keyHeader;
    LBString defaultValue;
    for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
        const int c = columnNumber(k);
        readCell(table, lastRow, 0, c, cell);
        stripBothQuotes(cell);
        readCell(table, lastRow, 1, c, defaultValue);
        stripBothQuotes(defaultValue);
        readCell(table, lastRow, 2, c, mark);

        const int entryStart = keyHeader.getLength();
        keyHeader.append(sep);
        keyHeader.append(cell.getChar());
        keyHeader.append(sep);
        if (isOptionalMark(mark)) {
            keyHeader.append("(OPT");
            if (defaultValue.isEmpty(false)) {
                keyHeader.append(")");
            } else {
                keyHeader.append("=");
                keyHeader.append(sep);
                keyHeader.append(defaultValue.getChar());
                keyHeader.append(sep);
                keyHeader.append(")");
            }
        }
        const int e = keyHeader.getLength() - entryStart;
        const int width = widthOf(widths, c);
        if (e <= width) {
            appendBlanks(keyHeader, width - e + 1);
        }
        if (c != part->getKeyPropEndCol()) {
            keyHeader.append(delim);
        }
    }

    // H4
    appendText(block, keyHeader);
    if (!injectedHeader.isEmpty(false)) {
        block.append(" = ");
        appendText(block, injectedHeader);
    }
    block.append(";\n");
    block.append(kSeparatorLine);
    block.append("\n");

    // Part rows, each line written straight into the block in its final order: the key section with
    // the comment and the closing pad (R2, R4, R5), " = " and the injected section (R1), ": " and the
    // additional section (R3). The rows are only read here, so the order of reading changes nothing.
    // A negative first row is read as row 0.
    const int startId = part->getPartRowStartId();
    const unsigned long long firstRow = startId < 0 ? 0ULL : static_cast<unsigned long long>(startId);
    const int delimLength = delimiterChar.getLength();
    const EntryMarks marks(separationChar, delimiterChar);
    // With ASCII settings no character of a key section spans two of its pieces, and its length is
    // the sum of theirs; otherwise the section is counted whole, as a string holding it counts it.
    const bool piecesAddUp = isAscii(separationChar) && isAscii(delimiterChar);
    LBString propertyName;
    const std::size_t rowsStart = block.size();
    constexpr unsigned long long rowSample = 63;
    for (unsigned long long r = firstRow; r <= lastRow; ++r) {
        const std::size_t lineStart = block.size();

        // R2
        block.push_back(' ');
        int keyLength = 1;
        int lastEntryStart = -1;
        for (long long k = part->getKeyPropStartCol(); part->keyPropExists() && k <= part->getKeyPropEndCol(); ++k) {
            const int c = columnNumber(k);
            const bool last = c == part->getKeyPropEndCol();
            readCell(table, lastRow, r, c, cell);
            stripBothQuotes(cell);
            lastEntryStart = piecesAddUp ? keyLength : charactersFrom(block, lineStart);
            // The last key column is not padded here.
            const int blanks = last ? 0 : widthOf(widths, c) - (cell.getLength() + sepLength);
            appendEntry(block, marks, cell, blanks, !last);
            keyLength += 2 * sepLength + cell.getLength();
            if (!last) {
                keyLength += (blanks > 0 ? blanks : 0) + delimLength;
            }
        }

        // R4
        readCell(table, lastRow, r, 1, comment);
        if (!comment.isEmpty(true)) {
            block.append(" (~");
            appendText(block, comment);
            block.push_back(')');
            keyLength += 4 + comment.getLength();  // " (~", the comment, ")"
        }

        // R5. Without a key entry there is nothing to pad.
        if (lastEntryStart >= 0) {
            const int e = (piecesAddUp ? keyLength : charactersFrom(block, lineStart)) - lastEntryStart;
            const int width = widthOf(widths, part->getKeyPropEndCol());
            if (e <= width) {
                appendBlanks(block, width - e + 1);
            }
        }

        // R1. A section with a column is never empty: the separation character never is.
        bool firstInjected = true;
        for (long long k = part->getInjectedPropStartCol();
             part->injectedPropExists() && k <= part->getInjectedPropEndCol(); ++k) {
            const int c = columnNumber(k);
            readCell(table, lastRow, r, c, cell);
            stripBothQuotes(cell);
            if (firstInjected) {
                block.append(" = ");
                firstInjected = false;
            }
            appendEntry(block, marks, cell, widthOf(widths, c) - (cell.getLength() + sepLength),
                        c != part->getInjectedPropEndCol());
        }

        // R3
        bool firstAdditional = true;
        for (long long k = part->getAddPropStartCol(); part->addPropExists() && k <= part->getAddPropEndCol(); ++k) {
            const int c = columnNumber(k);
            readCell(table, lastRow, r, c, cell);
            if (cell.isEmpty(false)) {
                continue;
            }
            block.append(firstAdditional ? ": " : ", ");
            firstAdditional = false;
            readCell(table, lastRow, 0, c, propertyName);
            appendText(block, propertyName);
            block.append(" = ");
            appendText(block, separationChar);
            appendText(block, cell);
            appendText(block, separationChar);
        }

        // R6
        block.push_back('\n');

        // Once a sample of rows is written, room for the rest at their mean size and a little more,
        // so that a large block is not grown by doubling and copying.
        if (r == firstRow + rowSample && r < lastRow) {
            const std::size_t rowBytes = (block.size() - rowsStart) / (rowSample + 1);
            makeRoom(block, (rowBytes + rowBytes / 8 + 1) * static_cast<std::size_t>(lastRow - r) + 16);
        }
    }

    // End.
    block.append("\nEND_PART\n");
    endLine(blockStart);
}

void LDPtfWriter::writeDefaultLogPart(LBString* partName)
{
    // 1. Lookup; whatever it reports stays in the local status.
    LBObjFind finder(nullptr);
    LBTreeNode* propertyTemplate = nullptr;
    LBStatus lookupStatus;
    finder.getObj(kPropertyTemplatePath, propertyTemplate, &lookupStatus, false);

    // 2.
    std::string globalLines;
    std::string keySection;
    std::string injectedSection;
    int kc = 0;
    int jc = 0;

    // 3.
    if (propertyTemplate != nullptr) {
        LBPosition position;
        propertyTemplate->initChildPosition(&position);
        for (LBTreeNode* child = propertyTemplate->getNextChild(&position); child != nullptr;
             child = propertyTemplate->getNextChild(&position)) {
            auto* property = dynamic_cast<LBTPtfProperty*>(child);
            if (property == nullptr) {
                continue;
            }
            const LBString& name = *property->getName();
            const LBString& value = *property->getValue();
            const LBString& context = *property->getContext();
            const bool bothSections = context.compareNoCase("3", false) == 0;

            // a.
            if (context.compareNoCase("1", false) == 0) {
                appendText(globalLines, name);
                globalLines.append("=");
                appendText(globalLines, value);
                globalLines.append("\n");
            }
            // b.
            if (bothSections || context.compareNoCase("0", false) == 0) {
                if (kc >= 1) {
                    keySection.append(" ");
                    appendText(keySection, delimiterChar);
                    keySection.append(" ");
                }
                appendText(keySection, name);
                if (value.getLength() > 0) {
                    keySection.append("(OPT=");
                    appendText(keySection, separationChar);
                    appendText(keySection, value);
                    appendText(keySection, separationChar);
                    keySection.append(")");
                }
                ++kc;
            }
            // c.
            if (bothSections || context.compareNoCase("2", false) == 0) {
                if (jc >= 1) {
                    injectedSection.append(" ");
                    appendText(injectedSection, delimiterChar);
                    injectedSection.append(" ");
                }
                appendText(injectedSection, name);
                ++jc;
            }
        }
    }

    // 4.
    std::string& block = targetText;
    const std::size_t blockStart = block.size();
    makeRoom(block, 64 + 2 * std::strlen(kSeparatorLine) + 2 * std::strlen(separationChar.getChar()) +
                  std::strlen(partName->getChar()) + globalLines.size() + keySection.size() + injectedSection.size());
    block.append("PART ");
    appendText(block, separationChar);
    appendText(block, *partName);
    appendText(block, separationChar);
    block.append("\n");
    block.append(globalLines);
    block.append(kSeparatorLine);
    block.append("\n:");
    block.append(keySection);
    block.append(" = ");
    block.append(injectedSection);
    block.append(" ;\n");
    block.append(kSeparatorLine);
    block.append("\n");
    block.append("\nEND_PART");

    // 5.
    endLine(blockStart);
}

void LDPtfWriter::addLine(const char* text)
{
    const std::size_t start = targetText.size();
    targetText.append(text);
    endLine(start);
}

void LDPtfWriter::endLine(std::size_t start)
{
    std::unique_ptr<LBString> line(new LBString(targetText.c_str() + start));
    ptfStrList->add(line.get());
    line.release();
    targetText.push_back('\n');
}
