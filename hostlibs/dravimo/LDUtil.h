#pragma once

#include "DravimoExport.h"
#include "LDDomain.h"

class LBString;

// Helpers of the data model, and the host's global data.
class DRAVIMO_API LDUtil {
public:
    // form 1: the direction word of code (LDPort::Direction) in capitals, written into text:
    // "INPUT", "OUTPUT" or "INOUT" (an unknown code gives "INOUT"). Returns text.
    static LBString* getDirectionText(int form, int code, LBString* text, Domain domain);

    // Fills value with the global data held under key, or leaves it empty when there is none.
    // With inherit, a key without a value takes the value of its nearest parent key ("A/B" of
    // "A/B/C"); with trim, blanks around the value are removed. Returns value.
    static LBString* getFromGlobalData(LBString* value, const char* key, bool inherit, bool trim);
    static void setGlobalData(const char* key, const char* value);
    static void clearGlobalData();
};
