#include "NullDeviceLink.h"

// Without a link to a null device the writer's text goes into a scratch file.
bool scrivix::read::linkToNullDevice(const std::string& /*path*/) { return false; }
