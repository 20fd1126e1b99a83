/*
 * Starts with every switch off and an owning colTranslations list, so deleting that list also
 * deletes the entries added to it.
 */
#include "LBProfileFileInfo.h"

LBProfileFileInfo::LBProfileFileInfo()
    : previewRows(0), colTranslations(new LBListOb(true, false, false)), generateSymbol(false),
      setFirstRowAsHeader(false), treatConsecutiveAsOne(false), pinNumAsPinName(false)
{
}

LBProfileFileInfo::~LBProfileFileInfo() { delete colTranslations; }

const char* LBProfileFileInfo::getClassName() const { return "LBProfileFileInfo"; }
