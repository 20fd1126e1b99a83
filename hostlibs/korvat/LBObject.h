#pragma once

#include "KorvatExport.h"

class LBString;

// Root of every object of the host libraries and of the writers.
// The order of the virtual operations is part of the contract with the host.
class KORVAT_API LBObject {
public:
    LBObject();
    LBObject(const LBObject& other);
    LBObject& operator=(const LBObject& other);
    virtual ~LBObject();

    virtual const char* getClassName() const;
    virtual long getObjectKey() const;
    virtual bool isEqual(const LBObject* other) const;
    virtual bool isKindOf(const char* className) const;
    virtual bool mergeObj(const LBObject* other);
    virtual LBObject* clone() const;
    virtual LBObject* getIntersectionWith(const LBObject* other) const;
    virtual LBObject* getUnionWith(const LBObject* other) const;
    virtual bool serializeXML(LBString* out) const;
    virtual bool toString(LBString* out) const;
    virtual void lock();
    virtual void unlock();
    virtual void attachObserver(LBObject* observer);
    virtual void detachObserver(LBObject* observer);
    virtual void notifyObservers();
    virtual void update(LBObject* subject);

private:
    class Observers;
    // Created on the first attachObserver only, so that plain objects stay one pointer large.
    Observers* observers;
};
