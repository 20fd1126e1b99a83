#pragma once

#include "ScrivixExport.h"

// The library's exported module class: it has neither data nor behaviour.
class SCRIVIX_API Scrivix {
public:
    Scrivix();
    Scrivix(const Scrivix& other);
    Scrivix& operator=(const Scrivix& other);
};
