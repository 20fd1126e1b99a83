#pragma once

#include <string>

namespace scrivix::read {

// Makes path a link to the system's null device, where whatever is written goes nowhere; false
// where the system has no such link.
bool linkToNullDevice(const std::string& path);

}  // namespace scrivix::read
