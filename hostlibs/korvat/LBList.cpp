#include "LBList.h"

#include <unordered_set>

LBList::LBList(bool ownsElements, bool flag2, bool flag3, int initialCapacity)
    : owning(ownsElements), flag2(flag2), flag3(flag3)
{
    if (initialCapacity > 0) {
        elements.reserve(static_cast<std::size_t>(initialCapacity));
    }
}

// An owning list deletes each element once, even one that was added several times.
LBList::~LBList()
{
    if (!owning) {
        return;
    }
    std::unordered_set<LBObject*> deleted;
    deleted.reserve(elements.size());
    for (LBObject* element : elements) {
        if (element != nullptr && deleted.insert(element).second) {
            delete element;
        }
    }
}

void LBList::add(LBObject* element)
{
    elements.push_back(element);
}

void LBList::initPosition(LBPosition* position)
{
    (position != nullptr ? position : &cursor)->setIndex(0);
}

LBObject* LBList::getNext(LBPosition* position)
{
    LBPosition& at = position != nullptr ? *position : cursor;
    const int index = at.getIndex();
    if (index < 0 || index >= getSize()) {
        return nullptr;
    }
    at.setIndex(index + 1);
    return elements[static_cast<std::size_t>(index)];
}

int LBList::getSize() const
{
    return static_cast<int>(elements.size());
}

LBObject* LBList::getAt(int index) const
{
    if (index < 0 || index >= getSize()) {
        return nullptr;
    }
    return elements[static_cast<std::size_t>(index)];
}

bool LBList::ownsElements() const
{
    return owning;
}

bool LBList::getFlag2() const
{
    return flag2;
}

bool LBList::getFlag3() const
{
    return flag3;
}

const char* LBList::getClassName() const
{
    return "LBList";
}
