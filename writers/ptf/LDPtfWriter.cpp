#include "LDPtfWriter.h"

#include <cstddef>
#include <memory>
#include <string>

#include "DefaultPartBlock.h"
#include "LDPtfLogPart.h"
#include "LDUtil.h"
#include "LogicalPartBlock.h"
#include "OutputFile.h"
#include "OutputMessage.h"
#include "PtfSyntax.h"

namespace {

// The path test reports "104" for what cannot be written and "138" for a file that may not be replaced.
const OutputFile::Codes pathCodes = {OutputMessage::fileNotWritten, OutputMessage::fileExists};

// A target into the target list, which owns it once added.
void addTarget(LBListString& targets, const LBString& path)
{
    std::unique_ptr<LBString> target(new LBString(path));
    targets.add(target.get());
    target.release();
}

// The next logical part of the list's own walk; elements of any other kind are passed over. Null
// after the last element.
LDPtfLogPart* nextLogPart(LBListOb& parts)
{
    for (LBObject* element = parts.getNext(nullptr); element != nullptr; element = parts.getNext(nullptr)) {
        if (auto* part = dynamic_cast<LDPtfLogPart*>(element)) {
            return part;
        }
    }
    return nullptr;
}

// The text of a path for a failure report; a failure before any path was in hand names none.
const char* textOf(const LBString* path) { return path != nullptr ? path->getChar() : ""; }

}  // namespace

LDPtfWriter::LDPtfWriter(LBListOb* logParts, LBListOb* defaultPartNames)
    : LBObject(), logParts(logParts), defaultPartNames(defaultPartNames), ptfStrList(nullptr), targetFiles(nullptr),
      allPartsToOneFile(false), separationChar(), delimiterChar()
{
    // The lists are the writer's once nothing more can fail: a constructor that memory fails leaves
    // nothing behind.
    std::unique_ptr<LBListString> lines(new LBListString(true, false, false, 0));
    std::unique_ptr<LBListString> targets(new LBListString(true, true, false, 0));

    LDUtil::getFromGlobalData(&separationChar, PtfSyntax::kSeparationCharKey, false, false);
    if (separationChar.isEmpty(false)) {
        separationChar = PtfSyntax::kDefaultSeparationChar;
    }
    LDUtil::getFromGlobalData(&delimiterChar, PtfSyntax::kDelimiterCharKey, false, false);
    if (delimiterChar.isEmpty(false)) {
        delimiterChar = PtfSyntax::kDefaultDelimiterChar;
    }
    ptfStrList = lines.release();
    targetFiles = targets.release();
}

// A copy holds lists of its own with copies of the strings, so that no two writers delete the
// same list.
LDPtfWriter::LDPtfWriter(const LDPtfWriter& other)
    : LBObject(other), logParts(other.logParts), defaultPartNames(other.defaultPartNames), ptfStrList(nullptr),
      targetFiles(nullptr), allPartsToOneFile(other.allPartsToOneFile), separationChar(other.separationChar),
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
        for (LDPtfLogPart* part = nextLogPart(*logParts); part != nullptr; part = nextLogPart(*logParts)) {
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
            if (!OutputFile::writeWhole(target->getChar(), targetText.c_str(), OutputMessage::fileNotWritten, status)) {
                break;
            }
        }
    } catch (...) {
        OutputFile::reportFailure(status, OutputMessage::fileNotWritten, textOf(target));
    }
    std::string().swap(targetText);  // the text of a large file is not kept once written
}

LBListString* LDPtfWriter::getPtfStrList() { return ptfStrList; }

bool LDPtfWriter::verifyPath(LBString* path, bool overwrite, LBStatus* status)
{
    return OutputFile::checkPath(path, overwrite, pathCodes, status);
}

LBStatus* LDPtfWriter::write(LBString* target, LBStatus* status)
{
    addLine(PtfSyntax::kFileHeader);
    if (logParts != nullptr) {
        writeLogParts(*target);
    } else if (defaultPartNames != nullptr) {
        writeDefaultParts();
    }
    addLine(PtfSyntax::kFileEnd);
    return status;
}

// Every logical part goes into every target once a path was given to init; otherwise a part goes
// into the target that its file name names, in any case.
void LDPtfWriter::writeLogParts(const LBString& target)
{
    logParts->initPosition(nullptr);
    for (LDPtfLogPart* part = nextLogPart(*logParts); part != nullptr; part = nextLogPart(*logParts)) {
        if (allPartsToOneFile || part->getPtfFilename()->compareNoCase(&target, false) == 0) {
            writeLogPart(part);
        }
    }
}

// A list of one element holds one part name, whose block is named in upper case. A longer list is
// a heading row, which is never read, and rows whose first element is a part name, used in its own
// case. A heading row alone, or a row without a part name, gives no block.
void LDPtfWriter::writeDefaultParts()
{
    const int size = defaultPartNames->getSize();
    if (size == 1) {
        if (auto* name = dynamic_cast<LBString*>(defaultPartNames->getAt(0))) {
            LBString partName(*name);
            partName.upperCase();
            writeDefaultLogPart(&partName);
        }
        return;
    }
    if (size < 2) {
        return;
    }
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
            continue;
        }
        LBString partName(*name);
        const std::size_t blockStart = targetText.size();
        writeDefaultLogPart(&partName);
        // Every default block holds the same template sections, so the first tells the size of the
        // rest: room for them at once rather than a text grown by doubling.
        if (firstBlock && rowsLeft > 0) {
            const std::size_t blockBytes = targetText.size() - blockStart;
            DefaultPartBlock::makeRoomForMore(targetText, blockBytes, static_cast<std::size_t>(rowsLeft));
            firstBlock = false;
        }
    }
}

// The blocks are written straight into the file text, and become their lines there.
void LDPtfWriter::writeLogPart(LDPtfLogPart* part)
{
    const std::size_t blockStart = targetText.size();
    LogicalPartBlock(separationChar, delimiterChar).append(part, targetText);
    endLine(blockStart);
}

void LDPtfWriter::writeDefaultLogPart(LBString* partName)
{
    const std::size_t blockStart = targetText.size();
    DefaultPartBlock(separationChar, delimiterChar).append(*partName, targetText);
    endLine(blockStart);
}

void LDPtfWriter::addLine(const char* text)
{
    const std::size_t start = targetText.size();
    targetText.append(text);
    targetText.push_back('\n');  // the empty line after it
    endLine(start);
}

void LDPtfWriter::endLine(std::size_t start)
{
    std::unique_ptr<LBString> line(new LBString(targetText.c_str() + start));
    ptfStrList->add(line.get());
    line.release();
    targetText.push_back('\n');
}
