#include "NullDeviceLink.h"

#include <unistd.h>

bool NullDeviceLink::create(const std::string& path) { return ::symlink("/dev/null", path.c_str()) == 0; }
