#pragma once

#include "KorvatExport.h"
#include "LBList.h"

// A list of host objects.
class KORVAT_API LBListOb : public LBList {
public:
    LBListOb(bool ownsElements, bool flag2, bool flag3);

    const char* getClassName() const override;
};
