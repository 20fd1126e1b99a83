#pragma once

#include <vector>

#include "DravimoExport.h"

class LDPort;

// An indexed collection of ports with gaps: a slot may hold no port.
class DRAVIMO_API LDPortArray {
public:
    LDPortArray();

    LDPort* getPortAt(int index) const;       // null for a gap or an index outside
    int getSize() const;                      // number of slots
    void setPortAt(int index, LDPort* port);  // grows the collection as needed
    void addPort(LDPort* port);               // a new last slot; null makes a gap

private:
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<LDPort*> ports;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
};
