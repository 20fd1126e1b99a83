/*
 * Stores port pointers by slot and does not delete them; callers manage their lifetime.
 */
#include "LDPortArray.h"

#include <cstddef>

LDPortArray::LDPortArray() = default;

LDPort* LDPortArray::getPortAt(int index) const
{
    if (index < 0 || index >= getSize()) {
        return nullptr;
    }
    return ports[static_cast<std::size_t>(index)];
}

int LDPortArray::getSize() const { return static_cast<int>(ports.size()); }

void LDPortArray::setPortAt(int index, LDPort* port)
{
    if (index < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    // Setting slot 5 of a 2-slot array resizes it to 6, leaving slots 2 to 4 null.
    if (slot >= ports.size()) {
        ports.resize(slot + 1, nullptr);
    }
    ports[slot] = port;
}

void LDPortArray::addPort(LDPort* port) { ports.push_back(port); }
