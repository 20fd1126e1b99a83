/*
 * Holds the state of one port bit. The port owns its two lists but only points at its bundle,
 * which owns the port.
 */
#include "LDPort.h"

LDPort::LDPort(const char* name, int direction, const char* vlogMode)
    : LDDbObject(name), associatedList(nullptr), qualifierList(nullptr), vlogMode(vlogMode), direction(direction),
      qualifying(false), bundle(nullptr), slot(-1)
{
}

LDPort::~LDPort()
{
    delete associatedList;
    delete qualifierList;
}

LBListOb* LDPort::getAssociatedList() { return associatedList; }

LBListOb* LDPort::getQualifierList() { return qualifierList; }

void LDPort::setAssociatedList(LBListOb* list)
{
    // Setting the list already held must do nothing: deleting it first would leave a dangling
    // pointer.
    if (list != associatedList) {
        delete associatedList;
        associatedList = list;
    }
}

void LDPort::setQualifierList(LBListOb* list)
{
    if (list != qualifierList) {
        delete qualifierList;
        qualifierList = list;
    }
}

bool LDPort::qualifies() const { return qualifying; }

void LDPort::setQualifies(bool qualifies) { qualifying = qualifies; }

LBString* LDPort::getVlogMode() { return &vlogMode; }

int LDPort::getDirection() const { return direction; }

LDPortBundled* LDPort::getBundle() const { return bundle; }

int LDPort::getSlot() const { return slot; }

void LDPort::setBundle(LDPortBundled* newBundle, int newSlot)
{
    bundle = newBundle;
    // Without a bundle the slot is forced to -1, whatever was passed. This records the link only;
    // LDPortBundled::addMember also stores the port.
    slot = newBundle != nullptr ? newSlot : -1;
}

const char* LDPort::getClassName() const { return "LDPort"; }
