#pragma once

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
    void writeLogPart(LDPtfLogPart* part);
    void writeDefaultLogPart(LBString* partName);

    LBListOb* logParts;
    LBListOb* defaultPartNames;
    LBListString* ptfStrList;
    LBListString* targetFiles;
    bool allPartsToOneFile;
    LBString separationChar;
    LBString delimiterChar;
};
