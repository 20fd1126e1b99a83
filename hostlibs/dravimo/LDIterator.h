#pragma once

#include "DravimoExport.h"
#include "LBObject.h"

class LBStatus;
class LDCell;
class LDDbObjectVisitor;

// The data model's traversal: runs a visitor over a cell.
class DRAVIMO_API LDIterator : public LBObject {
public:
    explicit LDIterator(LDDbObjectVisitor* visitor);

    // visitStartLDCell on the cell; for each port object of its port container, visitStartLDPort
    // then visitLDPort; visitLDCell at the end. Returns the status that visitLDCell returned.
    LBStatus* traverse(LDCell* cell);

    const char* getClassName() const override;

private:
    LDDbObjectVisitor* visitor;
};
