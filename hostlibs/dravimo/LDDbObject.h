#pragma once

#include "DravimoExport.h"
#include "LBTreeNode.h"

// Root of the data model's objects: a named tree node.
class DRAVIMO_API LDDbObject : public LBTreeNode {
public:
    explicit LDDbObject(const char* name = "");

    const char* getClassName() const override;
};
