#pragma once

#include "KorvatExport.h"
#include "LBListOb.h"
#include "LBObject.h"
#include "LBString.h"

// The settings of the CSV text import, as the profile writer reads them.
// The record owns colTranslations (a list of LBNameValue entries) unless it is set to null.
class KORVAT_API LBProfileFileInfo : public LBObject {
public:
    LBProfileFileInfo();
    LBProfileFileInfo(const LBProfileFileInfo&) = delete;
    LBProfileFileInfo& operator=(const LBProfileFileInfo&) = delete;
    ~LBProfileFileInfo() override;

    LBString startRowNumber;
    LBString startRowCondition;
    LBString startAfter;
    LBString startRowString;
    LBString sourceFile;  // the file the settings were last used on
    int previewRows;      // rows shown in the import preview
    LBString endRowNumber;
    LBString endBefore;
    LBString endRowCondition;
    LBString endRowString;
    LBString textDelimiters;
    LBString textQualifier;
    LBString filterString;
    LBString otherDelimiter;
    LBString encoding;  // the character set of the imported file
    LBListOb* colTranslations;
    bool generateSymbol;
    bool setFirstRowAsHeader;
    bool treatConsecutiveAsOne;
    bool pinNumAsPinName;

    const char* getClassName() const override;
};
