#pragma once

#include <functional>
#include <string>

// Runs work as a user without special rights, so that permission checks hold also when the tests
// run as root (as in CI). As root on POSIX it runs in a forked child that drops to the user
// "nobody" (uid and gid 65534); otherwise it runs in this process. The text that work returns is
// handed back; a child that dies gives "child failed: ..." instead.
std::string runUnprivileged(const std::function<std::string()>& work);

// Whether runUnprivileged really drops rights here (root on POSIX).
bool dropsPrivileges();
