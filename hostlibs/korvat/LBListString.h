#pragma once

#include "KorvatExport.h"
#include "LBList.h"
#include "LBString.h"

// A list of strings: the output line lists of the writers and the target file list.
class KORVAT_API LBListString : public LBList {
public:
    LBListString(bool ownsElements, bool flag2, bool flag3, int initialCapacity);

    void add(LBString* text);
    LBString* getNext(LBPosition* position = nullptr);
    LBString* getAt(int index) const;

    // The entry texts in order, separator between consecutive entries (none after the last),
    // into out. Returns out.
    LBString* getAsStr(LBString* out, const char* separator) const;

    const char* getClassName() const override;
};
