#pragma once

#include "DravimoExport.h"
#include "LBListOb.h"
#include "LBString.h"
#include "LDDbObject.h"

class LDPortBundled;

// A port object of a cell: one bit of a module port. Its associated list and its qualifier list
// decide whether it takes part in an entity; the elements of both are LDPort objects owned by the
// list, and a qualifier element answers qualifies().
class DRAVIMO_API LDPort : public LDDbObject {
public:
    enum Direction { Input = 0, Output = 1, Inout = 2 };

    LDPort(const char* name, int direction, const char* vlogMode);
    ~LDPort() override;  // deletes its two lists

    LBListOb* getAssociatedList();           // may be null
    LBListOb* getQualifierList();            // may be null
    void setAssociatedList(LBListOb* list);  // takes the list; null removes it
    void setQualifierList(LBListOb* list);   // takes the list; null removes it

    bool qualifies() const;
    void setQualifies(bool qualifies);

    LBString* getVlogMode();  // never null; empty when the port has none
    int getDirection() const;

    // The module port this bit belongs to and its slot there; null and -1 for a lone port.
    LDPortBundled* getBundle() const;
    int getSlot() const;
    void setBundle(LDPortBundled* bundle, int slot);

    const char* getClassName() const override;

private:
    LBListOb* associatedList;
    LBListOb* qualifierList;
    LBString vlogMode;
    int direction;
    bool qualifying;
    LDPortBundled* bundle;
    int slot;
};
