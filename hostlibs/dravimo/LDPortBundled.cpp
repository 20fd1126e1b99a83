/*
 * Keeps the bits of a module port in slots and gives each added port its bundle and slot, by which
 * LDCell::makePortHolder groups selected ports.
 */
#include "LDPortBundled.h"

#include <memory>

#include "LDPort.h"

LDPortBundled::LDPortBundled(const char* name, int msb, int lsb, bool sized)
    : LDDbObject(name), msb(msb), lsb(lsb), sized(sized)
{
}

LDPortBundled::~LDPortBundled()
{
    // A gap yields null, which delete ignores.
    for (int i = 0; i < members.getSize(); ++i) {
        delete members.getPortAt(i);
    }
}

void LDPortBundled::addMember(LDPort* port)
{
    // Taken before the append, so it is the new port's index: after one port and one gap, 2.
    const int slot = members.getSize();
    // The bundle takes the port also when memory runs out on the way.
    std::unique_ptr<LDPort> taken(port);
    members.addPort(port);
    taken.release();
    if (port != nullptr) {
        port->setBundle(this, slot);
    }
}

const LDPortArray& LDPortBundled::getMembers() const { return members; }

int LDPortBundled::getMsb() const { return msb; }

int LDPortBundled::getLsb() const { return lsb; }

bool LDPortBundled::isSized() const { return sized; }

const char* LDPortBundled::getClassName() const { return "LDPortBundled"; }
