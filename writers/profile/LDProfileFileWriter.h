#pragma once

#include "LBListString.h"
#include "LBObject.h"
#include "LBProfileFileInfo.h"
#include "LBStatus.h"
#include "LBString.h"
#include "ScrivixExport.h"

// Writes the text-import profile: a fixed comment header and the key lines of the import settings.
class SCRIVIX_API LDProfileFileWriter : public LBObject {
public:
    LDProfileFileWriter(LBString* profilePath = nullptr, LBProfileFileInfo* profileInfo = nullptr, bool unused = false);
    LDProfileFileWriter(const LDProfileFileWriter& other);
    LDProfileFileWriter& operator=(const LDProfileFileWriter& other);
    ~LDProfileFileWriter() override;

    bool init(LBStatus* status);
    void write(bool overwrite, LBStatus* status);

private:
    bool verifyPath(bool overwrite, LBStatus* status);
    LBStatus* writeFile(LBStatus* status);

    LBListString* profileStrList;
    LBProfileFileInfo* profileInfo;
    LBString* profilePath;
};
