#pragma once

#include "DravimoExport.h"
#include "LDDbObject.h"
#include "LDPortArray.h"

class LDPort;

// A module port of a cell: a bus or a scalar with its bits in slots. It owns its bit ports.
class DRAVIMO_API LDPortBundled : public LDDbObject {
public:
    LDPortBundled(const char* name, int msb, int lsb, bool sized);
    ~LDPortBundled() override;

    // Appends a slot; the bundle takes the port (null leaves a gap).
    void addMember(LDPort* port);
    const LDPortArray& getMembers() const;
    int getMsb() const;
    int getLsb() const;
    bool isSized() const;

    const char* getClassName() const override;

private:
    LDPortArray members;
    int msb;
    int lsb;
    bool sized;
};
