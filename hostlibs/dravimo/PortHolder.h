#pragma once

#include "DravimoExport.h"
#include "LBTreeNode.h"
#include "LDPortArray.h"

// One module port of an entity, as the grouping of the selected port objects gives it.
// The member ports are borrowed from the cell.
class DRAVIMO_API PortHolder : public LBTreeNode {
public:
    explicit PortHolder(const char* name);

    LDPortArray memberPorts;
    int leftIndex;  // -1 and -1: a scalar port
    int rightIndex;
    bool sized;  // the width follows the size parameter

    const char* getClassName() const override;
};
