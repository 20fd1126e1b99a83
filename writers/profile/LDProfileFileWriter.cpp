#include "LDProfileFileWriter.h"

#include <cstring>
#include <memory>

#include "LBListOb.h"
#include "LBNameValue.h"
#include "OutputFile.h"
#include "OutputMessage.h"

namespace {

const char* const ruleLine = ";##-----------------------------------------------------------------##";

// The path test reports "105" for what cannot be written and "138" for a file that may not be replaced.
const OutputFile::Codes pathCodes = {OutputMessage::profileNotWritten, OutputMessage::fileExists};

// The host fills its flags byte-wise and any non-zero byte means true; loading such a byte as a
// bool is undefined for values other than 0 and 1, so the byte itself is tested.
bool isSet(const bool& flag)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    return byte != 0;
}

// The values are appended as they stand, so nothing in them is ever read as a pattern.
void appendKeyLine(LBString* body, const char* key, const LBString& value)
{
    body->append(key);
    body->append(",");
    body->append(value.getChar());
    body->append("\n");
}

// A quoted field of the file is a CSV quoted field: a double quote inside it is doubled, so that
// the field ends at its closing quote and the value reads back as it was.
void appendQuoted(LBString* body, const LBString& value)
{
    body->append("\"");
    const char* rest = value.getChar();
    for (const char* quote = std::strchr(rest, '"'); quote != nullptr; quote = std::strchr(rest, '"')) {
        body->append(rest, static_cast<std::size_t>(quote - rest) + 1);
        body->append("\"");
        rest = quote + 1;
    }
    body->append(rest);
    body->append("\"");
}

void appendFlagLine(LBString* body, const char* key, const bool& flag)
{
    body->append(key);
    body->append(isSet(flag) ? ",1\n" : ",0\n");
}

// The key lines of the record, in their order, each appended to body as one line.
void appendKeyLines(LBString* body, const LBProfileFileInfo& info)
{
    if (!info.startRowNumber.isEmpty(true)) {
        appendKeyLine(body, "StartRowNumber", info.startRowNumber);
    }
    // The start group follows startRowCondition alone, although its first line is startAfter's.
    if (!info.startRowCondition.isEmpty(true)) {
        appendKeyLine(body, "StartAfter", info.startAfter);
        appendKeyLine(body, "StartRowCondition", info.startRowCondition);
        appendKeyLine(body, "StartRowString", info.startRowString);
    }
    if (!info.endRowNumber.isEmpty(true)) {
        appendKeyLine(body, "EndRowNumber", info.endRowNumber);
    }
    // Likewise the end group follows endRowCondition alone.
    if (!info.endRowCondition.isEmpty(true)) {
        appendKeyLine(body, "EndBefore", info.endBefore);
        appendKeyLine(body, "EndRowCondition", info.endRowCondition);
        appendKeyLine(body, "EndRowString", info.endRowString);
    }
    if (!info.filterString.isEmpty(false)) {
        appendKeyLine(body, "FilterString", info.filterString);
    }
    body->append("TextDelimiters,");
    appendQuoted(body, info.textDelimiters);
    body->append("\n");
    if (!info.otherDelimiter.isEmpty(false)) {
        appendKeyLine(body, "OtherDelimiter", info.otherDelimiter);
    }
    appendFlagLine(body, "TreatConsecutiveAsOne", info.treatConsecutiveAsOne);
    if (!info.textQualifier.isEmpty(false)) {
        appendKeyLine(body, "TextQualifier", info.textQualifier);
    }
    appendFlagLine(body, "GenerateSymbol", info.generateSymbol);
    appendFlagLine(body, "SetFirstRowAsHeader", info.setFirstRowAsHeader);
    appendFlagLine(body, "PinNumasPinname", info.pinNumAsPinName);
    if (info.colTranslations != nullptr) {
        info.colTranslations->initPosition(nullptr);
        while (LBObject* element = info.colTranslations->getNext(nullptr)) {
            const LBNameValue* translation = static_cast<const LBNameValue*>(element);
            body->append("ColTranslation,");
            appendQuoted(body, translation->name);
            body->append(",");
            appendQuoted(body, translation->value);
            body->append("\n");
        }
    }
}

}  // namespace

LDProfileFileWriter::LDProfileFileWriter(LBString* profilePath, LBProfileFileInfo* profileInfo, bool)
    : LBObject(), profileStrList(new LBListString(true, true, false, 0)), profileInfo(profileInfo),
      profilePath(profilePath)
{
}

LDProfileFileWriter::LDProfileFileWriter(const LDProfileFileWriter& other)
    : LBObject(other), profileStrList(OutputFile::copyOfLines(*other.profileStrList, true)),
      profileInfo(other.profileInfo), profilePath(other.profilePath)
{
}

// The copy of the lines is made before the writer changes: when memory runs out, the writer stays
// as it was. Assignment has no status to report into.
LDProfileFileWriter& LDProfileFileWriter::operator=(const LDProfileFileWriter& other)
{
    if (this != &other) {
        try {
            LBListString* lines = OutputFile::copyOfLines(*other.profileStrList, true);
            LBObject::operator=(other);
            delete profileStrList;
            profileStrList = lines;
            profileInfo = other.profileInfo;
            profilePath = other.profilePath;
        } catch (...) {
        }
    }
    return *this;
}

LDProfileFileWriter::~LDProfileFileWriter() { delete profileStrList; }

bool LDProfileFileWriter::init(LBStatus*) { return true; }

// No exception leaves write: when memory runs out, "105" is reported with the path, as for a write
// that fails, and the file stays as it was. Every entry of the output line list is made before the
// first is added, so that the list takes the entries of a build together.
void LDProfileFileWriter::write(bool overwrite, LBStatus* status)
{
    // Without a path or a record there is nothing to check or to write.
    if (profilePath == nullptr || profileInfo == nullptr) {
        OutputFile::reportFailure(status, OutputMessage::profileNotWritten, "");
        return;
    }

    try {
        if (!verifyPath(overwrite, status)) {
            if (status != nullptr) {
                status->setFailed();
            }
            return;
        }

        std::unique_ptr<LBString> entries[] = {
            std::make_unique<LBString>(ruleLine),
            std::make_unique<LBString>(";# This file is Morvane internal file."),
            std::make_unique<LBString>(";# This file is autogenerated by Text Import Wizard."),
            std::make_unique<LBString>(";# This should not be modified unless directed by Morvane support."),
            std::make_unique<LBString>(";# Modifying the file may create unpredictable behavior of tool."),
            std::make_unique<LBString>(ruleLine),
            std::make_unique<LBString>("\n\n"),
            std::make_unique<LBString>(),
        };
        appendKeyLines(entries[7].get(), *profileInfo);
        for (std::unique_ptr<LBString>& entry : entries) {
            profileStrList->add(entry.get());
            entry.release();
        }

        writeFile(status);
    } catch (...) {
        OutputFile::reportFailure(status, OutputMessage::profileNotWritten, profilePath->getChar());
    }
}

bool LDProfileFileWriter::verifyPath(bool overwrite, LBStatus* status)
{
    return OutputFile::checkPath(profilePath, overwrite, pathCodes, status);
}

// The joined entries replace whatever the file held.
LBStatus* LDProfileFileWriter::writeFile(LBStatus* status)
{
    LBString text;
    profileStrList->getAsStr(&text, "\n");
    OutputFile::writeWhole(profilePath->getChar(), text.getChar(), OutputMessage::profileNotWritten, status);
    return status;
}
