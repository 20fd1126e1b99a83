#include "FailingFsync.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> failing{false};
std::atomic<int> failed{0};

}  // namespace

FailingFsync::FailingFsync()
{
    failed = 0;
    failing = true;
}

FailingFsync::~FailingFsync() { failing = false; }

int FailingFsync::failedCalls() const { return failed.load(); }

// Exported from the program, so that the shared libraries' calls reach it.
extern "C" __attribute__((visibility("default"))) int fsync(int descriptor)
{
    if (failing.load()) {
        failed.fetch_add(1);
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}
