#pragma once

#include "KorvatExport.h"
#include "LBObject.h"
#include "LBString.h"

// A name-value entry; readers use the two fields directly.
class KORVAT_API LBNameValue : public LBObject {
public:
    LBNameValue();
    LBNameValue(const char* name, const char* value);

    LBString name;
    LBString value;

    const char* getClassName() const override;
};
