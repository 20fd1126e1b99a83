#pragma once

#include <vector>

#include "DravimoExport.h"
#include "LBList.h"
#include "LBListOb.h"
#include "LDDbObject.h"
#include "LDPortList.h"

class LDPortBundled;
class LDPort;

// A cell of the data model with its module ports and their port objects.
class DRAVIMO_API LDCell : public LDDbObject {
public:
    explicit LDCell(const char* name, bool sizedEntity = false);
    ~LDCell() override;  // deletes its module ports and with them their port objects

    LDPortList* getPortContainer();  // never null
    bool isSizedEntity() const;
    void setSizedEntity(bool sized);

    // Takes the module port; each of its bit ports joins the port container in slot order.
    void addBundle(LDPortBundled* bundle);
    // Takes a port that belongs to no module port.
    void addLonePort(LDPort* port);

    // Groups the selected ports (a list of LDPort) into one PortHolder per module port that has a
    // selected bit, in the order of the ports. A holder's slots mirror its module port's slots and
    // hold the selected bits only; a lone port gets a holder of its own, a scalar. The new list owns
    // the holders and is handed back in holders, before anything else, so that the caller has it
    // to delete also when the call ends in an exception; the caller deletes it. Returns false only
    // when ports is null (holders is then an empty list).
    static bool makePortHolder(LBListOb* ports, LBList*& holders);

    const char* getClassName() const override;

private:
    LDPortList portContainer;
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<LBTreeNode*> ownedPorts;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    bool sizedEntity;
};
