#pragma once

#include "LBObject.h"

// An object that counts its destructions in a counter the test owns.
class CountedObject : public LBObject {
public:
    explicit CountedObject(int& destroyed) : destroyed(destroyed) {}
    ~CountedObject() override { ++destroyed; }

private:
    int& destroyed;
};
