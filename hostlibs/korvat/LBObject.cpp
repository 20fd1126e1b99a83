/*
 * Supplies the default operations that derived classes override, and lets objects observe one
 * another. The observer list is built on demand, and notifyObservers passes this object to the
 * update of each entry. Observers are held as plain pointers and not owned, so one that is
 * destroyed first must be detached before the next notification.
 */
#include "LBObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "LBString.h"

class LBObject::Observers {
public:
    void attach(LBObject* observer)
    {
        // An observer attached twice is kept once, so it gets one update per notification, in the
        // order of first attachment.
        if (std::find(list.begin(), list.end(), observer) == list.end()) {
            list.push_back(observer);
        }
    }

    void detach(LBObject* observer) { list.erase(std::remove(list.begin(), list.end(), observer), list.end()); }

    // A copy, so that an observer may detach itself (or others) while it is notified.
    std::vector<LBObject*> snapshot() const { return list; }

private:
    std::vector<LBObject*> list;
};

LBObject::LBObject() : observers(nullptr) {}

// Observers belong to one object: a copy starts without any.
LBObject::LBObject(const LBObject&) : observers(nullptr) {}

// The target keeps its own observers; nothing is taken over from the other object.
LBObject& LBObject::operator=(const LBObject&) { return *this; }

LBObject::~LBObject() { delete observers; }

const char* LBObject::getClassName() const { return "LBObject"; }

long LBObject::getObjectKey() const { return 0; }

bool LBObject::isEqual(const LBObject* other) const { return other == this; }

// Compares names, not C++ types: an LBListString matches "LBObject" and "LBListString", but not
// "LBList" in between.
bool LBObject::isKindOf(const char* className) const
{
    return className != nullptr &&
           (std::strcmp(className, "LBObject") == 0 || std::strcmp(className, getClassName()) == 0);
}

bool LBObject::mergeObj(const LBObject*) { return false; }

LBObject* LBObject::clone() const { return nullptr; }

LBObject* LBObject::getIntersectionWith(const LBObject*) const { return nullptr; }

LBObject* LBObject::getUnionWith(const LBObject*) const { return nullptr; }

bool LBObject::serializeXML(LBString* out) const
{
    if (out == nullptr) {
        return false;
    }
    // The virtual getClassName supplies the element name, so an LBList without an override gives
    // "<LBList/>".
    return out->format("<%s/>", getClassName());
}

bool LBObject::toString(LBString* out) const
{
    if (out == nullptr) {
        return false;
    }
    *out = getClassName();
    return true;
}

// There are no threads in the host's calls, so there is nothing to lock.
void LBObject::lock() {}

void LBObject::unlock() {}

void LBObject::attachObserver(LBObject* observer)
{
    if (observer == nullptr) {
        return;
    }
    if (observers == nullptr) {
        observers = new Observers;
    }
    observers->attach(observer);
}

void LBObject::detachObserver(LBObject* observer)
{
    if (observers != nullptr) {
        observers->detach(observer);
    }
}

void LBObject::notifyObservers()
{
    if (observers == nullptr) {
        return;
    }
    // The loop runs over the copy: an observer detached during the round is still called and must
    // stay alive until the round ends, while one attached meanwhile waits for the next.
    for (LBObject* observer : observers->snapshot()) {
        observer->update(this);
    }
}

void LBObject::update(LBObject*) {}
