/*
 * Keeps a cell's ports in order; getPorts exposes the list itself, not a copy.
 */
#include "LDPortList.h"

#include "LDPort.h"

LDPortList::LDPortList() : LDDbObject("ports"), ports(false, false, false) {}

LDPortList::~LDPortList() = default;

LBListOb* LDPortList::getPorts() { return &ports; }

void LDPortList::addPort(LDPort* port) { ports.add(port); }

const char* LDPortList::getClassName() const { return "LDPortList"; }
