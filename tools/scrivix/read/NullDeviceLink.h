#pragma once

#include <string>

// A path that leads to the system's null device, where whatever is written goes nowhere.
class NullDeviceLink {
public:
    // Makes path a link to the null device; false where the system has no such link.
    static bool create(const std::string& path);
};
