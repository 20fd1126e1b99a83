#include "LDPtfWriter.h"

#include <cstddef>
#include <string>

#include "DefaultPartBlock.h"
#include "LBFile.h"
#include "LBFileOutputStream.h"
#include "LBMessage.h"
#include "LDPtfLogPart.h"
#include "LDUtil.h"
#include "LogicalPartBlock.h"

namespace {

const char* const kSeparationCharKey = "ZNT/Import/Csv/PtfSeparationChar";
const char* const kDelimiterCharKey = "ZNT/Import/Csv/PtfDelimiterChar";
const char* const kFileHeader = "FILE_TYPE = MULTI_PHYS_TABLE;\n";
const char* const kFileEnd = "END.\n";

// Adds one "znt" message naming text to the host's status and marks it failed. Returns false so
// that a failing test can end with it.
bool reportFailure(LBStatus* status, const char* code, const LBString& text)
{
    if (status != nullptr) {
        status->addMessage(new LBMessage("znt", code, text.getChar(), nullptr, nullptr));
        status->setFailed();
    }
    return false;
}

LBListString* copyOfStringList(const LBListString& source, bool flag2)
{
    LBListString* copy = new LBListString(true, flag2, false, 0);
    for (int i = 0; i < source.getSize(); ++i) {
        const LBString* text = source.getAt(i);
        copy->add(new LBString(text != nullptr ? *text : LBString()));
    }
    return copy;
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
    ptfStrList = new LBListString(true, false, false, 0);
    targetFiles = new LBListString(true, true, false, 0);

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
      ptfStrList(copyOfStringList(*other.ptfStrList, false)),
      targetFiles(copyOfStringList(*other.targetFiles, true)),
      allPartsToOneFile(other.allPartsToOneFile),
      separationChar(other.separationChar),
      delimiterChar(other.delimiterChar)
{
}

LDPtfWriter& LDPtfWriter::operator=(const LDPtfWriter& other)
{
    if (this == &other) {
        return *this;
    }
    LBObject::operator=(other);
    LBListString* lines = copyOfStringList(*other.ptfStrList, false);
    LBListString* targets = copyOfStringList(*other.targetFiles, true);
    delete ptfStrList;
    delete targetFiles;
    logParts = other.logParts;
    defaultPartNames = other.defaultPartNames;
    ptfStrList = lines;
    targetFiles = targets;
    allPartsToOneFile = other.allPartsToOneFile;
    separationChar = other.separationChar;
    delimiterChar = other.delimiterChar;
    return *this;
}

LDPtfWriter::~LDPtfWriter()
{
    delete ptfStrList;
    delete targetFiles;
}

bool LDPtfWriter::init(LBString* path, bool overwrite, LBStatus* status)
{
    if (path != nullptr) {
        allPartsToOneFile = true;
        if (!verifyPath(path, overwrite, status)) {
            return false;
        }
        targetFiles->add(new LBString(*path));
        return true;
    }

    if (logParts == nullptr) {
        return true;
    }
    LBString* previousPath = nullptr;
    logParts->initPosition(nullptr);
    for (LBObject* element = logParts->getNext(nullptr); element != nullptr; element = logParts->getNext(nullptr)) {
        auto* part = dynamic_cast<LDPtfLogPart*>(element);
        if (part == nullptr) {
            continue;
        }
        LBString* partPath = part->getPtfFilePath(previousPath, '/');
        if (partPath == nullptr) {
            break;
        }
        if (!verifyPath(partPath, overwrite, status)) {
            return false;
        }
        targetFiles->add(new LBString(*partPath));
        previousPath = partPath;
    }
    return true;
}

void LDPtfWriter::writePtfFile(LBStatus* status)
{
    targetFiles->initPosition(nullptr);
    for (LBString* target = targetFiles->getNext(nullptr); target != nullptr; target = targetFiles->getNext(nullptr)) {
        // The file text is made as write adds the target's lines: each goes into targetText too,
        // followed by "\n", so that the text never has to be joined from the list again.
        targetText.clear();
        write(target, status);

        LBFileOutputStream stream(target->getChar(), static_cast<LBFileOutputStream::FileMode>(0));
        // A failed close means the text never replaced the file: as much a failure as a failed write.
        const bool written = stream.write(targetText.c_str(), 1) && stream.close();
        if (!written) {
            std::string().swap(targetText);
            reportFailure(status, "104", *target);
            return;
        }
    }
    std::string().swap(targetText);  // the text of a large file is not kept once written
}

LBListString* LDPtfWriter::getPtfStrList()
{
    return ptfStrList;
}

bool LDPtfWriter::verifyPath(LBString* path, bool overwrite, LBStatus* status)
{
    LBFile::normalizePathToUnix(path);

    LBString directory(*path);
    const int lastSlash = directory.reverseFind("/", false);
    if (lastSlash > 0) {
        directory.substring(0, lastSlash - 1, &directory);
    } else if (lastSlash == 0) {
        directory = "/";  // "/name" lies in the root directory
    } else {
        directory = ".";  // a bare file name lies in the current directory
    }

    if (LBFile::access(directory.getChar(), 0) == -1) {
        if (!LBFile::recursiveMkdir(directory.getChar())) {
            return reportFailure(status, "104", directory);
        }
    } else if (LBFile::access(directory.getChar(), 2) != 0) {
        return reportFailure(status, "104", directory);
    }

    if (LBFile::access(path->getChar(), 0) != 0) {
        return true;
    }

    if (!overwrite) {
        return reportFailure(status, "138", *path);
    }
    if (LBFile::access(path->getChar(), 2) != 0) {
        return reportFailure(status, "104", *path);
    }
    return true;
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
                    DefaultPartBlock::makeRoomForMore(targetText, blockBytes, static_cast<std::size_t>(rowsLeft));
                    firstBlock = false;
                }
            }
        }
    }

    addLine(kFileEnd);
    return status;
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
    endLine(start);
}

void LDPtfWriter::endLine(std::size_t start)
{
    ptfStrList->add(new LBString(targetText.c_str() + start));
    targetText.push_back('\n');
}
