#pragma once

#include "DravimoExport.h"
#include "LDDomain.h"

class LBString;

// Name rules of ports, from one domain into another.
class DRAVIMO_API LDStrategyPort {
public:
    // (DomainNone, DomainLogic): a trailing "*" (low asserted) becomes "_N". True when the name changed.
    static bool normalizeForAssertion(Domain from, Domain to, LBString* name);
    // (DomainNone, DomainVerilog): ASCII upper case; a text that is not a simple Verilog identifier
    // (a letter or "_" first, then letters, digits, "_" and "$") becomes an escaped identifier:
    // "\", the text with every character outside "!" to "~" replaced by "_", and one blank.
    // True when the name changed.
    static bool normalizeForCase(Domain from, Domain to, LBString* name);
};
