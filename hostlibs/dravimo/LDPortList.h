#pragma once

#include "DravimoExport.h"
#include "LBListOb.h"
#include "LDDbObject.h"

class LDPort;

// The port container of a cell: its port objects in order. It does not own them.
class DRAVIMO_API LDPortList : public LDDbObject {
public:
    LDPortList();
    ~LDPortList() override;

    LBListOb* getPorts();  // never null
    void addPort(LDPort* port);

    const char* getClassName() const override;

private:
    LBListOb ports;
};
