#pragma once

#include "KorvatExport.h"
#include "LBString.h"
#include "LBTreeNode.h"

// A property of the part table template: name, value and context.
class KORVAT_API LBTPtfProperty : public LBTreeNode {
public:
    LBTPtfProperty(const char* name, const char* value, const char* context);

    LBString* getValue();    // never null
    LBString* getContext();  // never null

    const char* getClassName() const override;

private:
    LBString value;
    LBString context;
};
