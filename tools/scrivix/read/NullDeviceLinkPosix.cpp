/*
 * Creates a symbolic link to /dev/null at path, failing where path exists.
 */
#include "NullDeviceLink.h"

#include <unistd.h>

bool scrivix::read::linkToNullDevice(const std::string& path) { return ::symlink("/dev/null", path.c_str()) == 0; }
