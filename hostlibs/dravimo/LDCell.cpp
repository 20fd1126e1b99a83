#include "LDCell.h"

#include <memory>
#include <unordered_map>

#include "LDPort.h"
#include "LDPortBundled.h"
#include "PortHolder.h"

namespace {

// A holder for the module port that bundle stands for, its slots all empty for now.
std::unique_ptr<PortHolder> newBundleHolder(LDPortBundled* bundle)
{
    auto holder = std::make_unique<PortHolder>(bundle->getName()->getChar());
    holder->leftIndex = bundle->getMsb();
    holder->rightIndex = bundle->getLsb();
    holder->sized = bundle->isSized();
    const int slots = bundle->getMembers().getSize();
    if (slots > 0) {
        holder->memberPorts.setPortAt(slots - 1, nullptr);
    }
    return holder;
}

// A port that belongs to no module port is a scalar module port of its own.
std::unique_ptr<PortHolder> newLonePortHolder(LDPort* port)
{
    auto holder = std::make_unique<PortHolder>(port->getName()->getChar());
    holder->leftIndex = -1;
    holder->rightIndex = -1;
    holder->sized = false;
    holder->memberPorts.addPort(port);
    return holder;
}

}  // namespace

LDCell::LDCell(const char* name, bool sizedEntity) : LDDbObject(name), sizedEntity(sizedEntity) {}

LDCell::~LDCell()
{
    for (LBTreeNode* port : ownedPorts) {
        delete port;
    }
}

LDPortList* LDCell::getPortContainer() { return &portContainer; }

bool LDCell::isSizedEntity() const { return sizedEntity; }

void LDCell::setSizedEntity(bool sized) { sizedEntity = sized; }

void LDCell::addBundle(LDPortBundled* bundle)
{
    if (bundle == nullptr) {
        return;
    }
    // The cell takes the bundle also when memory runs out on the way.
    std::unique_ptr<LDPortBundled> taken(bundle);
    ownedPorts.push_back(bundle);
    taken.release();
    const LDPortArray& members = bundle->getMembers();
    for (int slot = 0; slot < members.getSize(); ++slot) {
        if (LDPort* port = members.getPortAt(slot)) {
            portContainer.addPort(port);
        }
    }
}

void LDCell::addLonePort(LDPort* port)
{
    if (port == nullptr) {
        return;
    }
    std::unique_ptr<LDPort> taken(port);
    ownedPorts.push_back(port);
    taken.release();
    portContainer.addPort(port);
}

bool LDCell::makePortHolder(LBListOb* ports, LBList*& holders)
{
    auto* list = new LBListOb(true, false, false);
    holders = list;
    if (ports == nullptr) {
        return false;
    }
    // Keyed by the module port (the bundle, or the lone port itself), so that each selected port
    // finds its holder in constant time and the holders keep the order of first appearance.
    std::unordered_map<const void*, PortHolder*> holderOf;
    const int count = ports->getSize();
    for (int i = 0; i < count; ++i) {
        auto* port = dynamic_cast<LDPort*>(ports->getAt(i));
        if (port == nullptr) {
            continue;
        }
        LDPortBundled* bundle = port->getBundle();
        const void* key = bundle != nullptr ? static_cast<const void*>(bundle) : static_cast<const void*>(port);
        auto found = holderOf.find(key);
        if (found != holderOf.end()) {
            if (bundle != nullptr) {
                found->second->memberPorts.setPortAt(port->getSlot(), port);
            }
            continue;
        }
        std::unique_ptr<PortHolder> holder;
        if (bundle != nullptr) {
            holder = newBundleHolder(bundle);
            holder->memberPorts.setPortAt(port->getSlot(), port);
        } else {
            holder = newLonePortHolder(port);
        }
        holderOf.emplace(key, holder.get());
        list->add(holder.get());
        holder.release();  // the list owns it
    }
    return true;
}

const char* LDCell::getClassName() const { return "LDCell"; }
