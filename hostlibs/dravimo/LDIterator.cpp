/*
 * Walks one cell's ports with a visitor it borrows and does not delete.
 */
#include "LDIterator.h"

#include "LBListOb.h"
#include "LDCell.h"
#include "LDDbObjectVisitor.h"
#include "LDPort.h"
#include "LDPortList.h"

LDIterator::LDIterator(LDDbObjectVisitor* visitor) : visitor(visitor) {}

LBStatus* LDIterator::traverse(LDCell* cell)
{
    // Without a visitor there is no status to return, hence null; a null cell still yields the
    // visitor's status.
    if (visitor == nullptr) {
        return nullptr;
    }
    if (cell == nullptr) {
        return visitor->getStatus();
    }
    visitor->visitStartLDCell(cell);
    // By index, so that neither the list's cursor nor a position of the visitor's moves.
    LBListOb* ports = cell->getPortContainer()->getPorts();
    for (int i = 0, count = ports->getSize(); i < count; ++i) {
        // Entries that are not LDPort objects, null ones included, are skipped.
        if (auto* port = dynamic_cast<LDPort*>(ports->getAt(i))) {
            visitor->visitStartLDPort(port);
            visitor->visitLDPort(port);
        }
    }
    return visitor->visitLDCell(cell);
}

const char* LDIterator::getClassName() const { return "LDIterator"; }
