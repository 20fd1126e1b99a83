#pragma once

#include "LBListString.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTreeNodeVisitor.h"
#include "LDDbObjectVisitor.h"
#include "ScrivixExport.h"

// Builds the Verilog module skeleton of a cell as a list of lines, as a visitor of the data model.
class SCRIVIX_API LDEntityWriter : public LDDbObjectVisitor {
public:
    LDEntityWriter(LBStatus* status, LBListString* list);
    LDEntityWriter(const LDEntityWriter& other);
    LDEntityWriter& operator=(const LDEntityWriter& other);
    ~LDEntityWriter() override;

    LBListString* getStringList();

    LBStatus* visitLDCell(LDCell* cell) override;
    LBStatus* visitStartLDCell(LDCell* cell) override;

private:
    void normalizePortName(LBString* name, bool flag);

    LBListString* stringList;
    LBString* currentLine;
};
