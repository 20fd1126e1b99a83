#pragma once

#include <cstddef>
#include <string>

#include "LBListOb.h"
#include "LBListString.h"
#include "LBObject.h"
#include "LBStatus.h"
#include "LBString.h"
#include "ScrivixExport.h"

class LDPtfLogPart;

// Writes part table files: a header line, one PART block per logical part (or per default part
// name when the host has no logical parts) and an end line, into one file or one file per part
// file name.
class SCRIVIX_API LDPtfWriter : public LBObject {
public:
    LDPtfWriter(LBListOb* logParts, LBListOb* defaultPartNames);
    LDPtfWriter(const LDPtfWriter& other);
    LDPtfWriter& operator=(const LDPtfWriter& other);
    ~LDPtfWriter() override;

    bool init(LBString* path, bool overwrite, LBStatus* status);
    void writePtfFile(LBStatus* status);
    LBListString* getPtfStrList();

private:
    bool verifyPath(LBString* path, bool overwrite, LBStatus* status);
    LBStatus* write(LBString* target, LBStatus* status);
    // The blocks of one target: its logical parts, or else the default part names.
    void writeLogParts(const LBString& target);
    void writeDefaultParts();
    void writeLogPart(LDPtfLogPart* part);
    void writeDefaultLogPart(LBString* partName);
    // The first or the last line of the file with the empty line after it: one new line of the output,
    // into ptfStrList, and into the target's file text followed by "\n".
    void addLine(const char* text);
    // The same for the text that targetText holds from byte start on, written there already.
    void endLine(std::size_t start);

    LBListOb* logParts;
    LBListOb* defaultPartNames;
    LBListString* ptfStrList;
    LBListString* targetFiles;
    bool allPartsToOneFile;
    LBString separationChar;
    LBString delimiterChar;
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)  // private, and never crosses the library's boundary
#endif
    std::string targetText;  // the file text of the target being generated
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
};
