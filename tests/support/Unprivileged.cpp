/*
 * Calls the work directly, or through runInChild after giving up root's rights when the effective
 * user is root on POSIX.
 */
#include "Unprivileged.h"

#if defined(_WIN32)

std::string runUnprivileged(const std::function<std::string()>& work) { return work(); }

bool dropsPrivileges() { return false; }

#else

#include <grp.h>
#include <unistd.h>

#include "ChildProcess.h"

namespace {

constexpr uid_t nobody = 65534;

// The user id goes last: setgroups and setgid still need root's rights.
bool dropToNobody() { return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0; }

}  // namespace

bool dropsPrivileges() { return geteuid() == 0; }

std::string runUnprivileged(const std::function<std::string()>& work)
{
    if (!dropsPrivileges()) {
        return work();
    }
    return runInChild(dropToNobody, work);
}

#endif
