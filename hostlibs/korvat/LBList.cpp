#include "LBList.h"

#include <algorithm>
#include <functional>
#include <new>
#include <unordered_set>

LBList::LBList(bool ownsElements, bool flag2, bool flag3, int initialCapacity)
    : owning(ownsElements), flag2(flag2), flag3(flag3)
{
    if (initialCapacity > 0) {
        elements.reserve(static_cast<std::size_t>(initialCapacity));
    }
}

// An owning list deletes each element once, even one that was added several times, in order of
// addition. A set tells the elements still to be deleted; without memory for it (a destructor may not
// fail) the elements are sorted in place instead, so that repeats stand together.
LBList::~LBList()
{
    if (!owning) {
        return;
    }
    try {
        std::unordered_set<LBObject*> pending(elements.begin(), elements.end());
        for (LBObject* element : elements) {
            if (element != nullptr && pending.erase(element) != 0) {
                delete element;
            }
        }
        return;
    } catch (const std::bad_alloc&) {
    }
    std::sort(elements.begin(), elements.end(), std::less<LBObject*>());
    LBObject* previous = nullptr;
    for (LBObject* element : elements) {
        if (element != previous) {
            delete element;
            previous = element;
        }
    }
}

void LBList::add(LBObject* element) { elements.push_back(element); }

void LBList::initPosition(LBPosition* position) { (position != nullptr ? position : &cursor)->setIndex(0); }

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

int LBList::getSize() const { return static_cast<int>(elements.size()); }

LBObject* LBList::getAt(int index) const
{
    if (index < 0 || index >= getSize()) {
        return nullptr;
    }
    return elements[static_cast<std::size_t>(index)];
}

bool LBList::ownsElements() const { return owning; }

bool LBList::getFlag2() const { return flag2; }

bool LBList::getFlag3() const { return flag3; }

const char* LBList::getClassName() const { return "LBList"; }
