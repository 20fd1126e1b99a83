// The hold library: see HoldShim.h. Its functions stand in front of the C library's for every caller
// of the process, the shared libraries included, and reach the C library's own through
// dlsym(RTLD_NEXT).

#include "HoldShim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

enum class Point { none, made, writing, renaming, renamed };

struct Plan {
    Point point = Point::none;
    int nth = 0;
    int held = -1;
    int go = -1;
    char prefix[256] = {};
};

Plan plan;
std::atomic<int> matching{0};         // temporaries made so far whose names start with the prefix
std::atomic<int> chosen{-1};          // the descriptor of the nth; none for a folder
std::atomic<bool> chosenMade{false};  // the nth is made
char chosenPath[4096] = {};           // its path
std::atomic<bool> holdDone{false};    // the process has been held once

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// Tells the test that the process is held, and waits for its word. Only system calls, so that
// nothing here stands in front of itself.
void hold()
{
    if (holdDone.exchange(true)) {
        return;
    }
    const char held = 'h';
    while (::syscall(SYS_write, plan.held, &held, 1) < 0 && errno == EINTR) {
    }
    char word = 0;
    while (::syscall(SYS_read, plan.go, &word, 1) < 0 && errno == EINTR) {
    }
}

bool isChosen(int descriptor) { return plan.point != Point::none && descriptor >= 0 && descriptor == chosen.load(); }

bool isChosen(const char* path)
{
    return plan.point != Point::none && chosenMade.load() && path != nullptr && std::strcmp(path, chosenPath) == 0;
}

// A temporary made, a file or (without a descriptor) a folder: the nth whose name starts with the
// prefix is the one the plan holds at.
void made(const char* path, int descriptor)
{
    if (plan.point != Point::none && std::strncmp(baseName(path), plan.prefix, std::strlen(plan.prefix)) == 0 &&
        ++matching == plan.nth && std::strlen(path) < sizeof chosenPath) {
        std::strcpy(chosenPath, path);
        chosen = descriptor;
        chosenMade = true;
        if (plan.point == Point::made) {
            hold();
        }
    }
}

__attribute__((constructor)) void armFromEnvironment()
{
    if (const char* text = ::getenv("SCRIVIX_HOLD")) {
        scrivixHoldArm(text);
    }
}

}  // namespace

extern "C" bool scrivixHoldArm(const char* text)
{
    Plan read;
    char point[16] = {};
    if (text == nullptr ||
        std::sscanf(text, "%15s %d %d %d %255s", point, &read.nth, &read.held, &read.go, read.prefix) != 5 ||
        read.nth < 1) {
        return false;
    }
    const struct {
        const char* name;
        Point point;
    } points[] = {
        {"made", Point::made}, {"writing", Point::writing}, {"renaming", Point::renaming}, {"renamed", Point::renamed}};
    for (const auto& known : points) {
        if (std::strcmp(point, known.name) == 0) {
            read.point = known.point;
        }
    }
    if (read.point == Point::none) {
        return false;
    }
    plan = read;
    matching = 0;
    chosen = -1;
    chosenMade = false;
    holdDone = false;
    return true;
}

extern "C" __attribute__((visibility("default"))) int mkstemp(char* name)
{
    static const auto real = next<int (*)(char*)>("mkstemp");
    const int descriptor = real(name);
    if (descriptor >= 0) {
        made(name, descriptor);
    }
    return descriptor;
}

// A folder made as a temporary; its rename is held at as a file's is.
extern "C" __attribute__((visibility("default"))) char* mkdtemp(char* name)
{
    static const auto real = next<char* (*)(char*)>("mkdtemp");
    char* result = real(name);
    if (result != nullptr) {
        made(name, -1);
    }
    return result;
}

// A file created by name (O_CREAT) counts as a temporary too: a file written inside a folder that is
// put in place whole.
namespace {

template <typename Real>
int openCounted(Real real, const char* path, int flags, mode_t mode)
{
    const int descriptor = real(path, flags, mode);
    if (descriptor >= 0 && (flags & O_CREAT) != 0) {
        made(path, descriptor);
    }
    return descriptor;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>((flags & O_CREAT) != 0 ? va_arg(arguments, int) : 0);
    va_end(arguments);
    return openCounted(real, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open64(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const auto mode = static_cast<mode_t>((flags & O_CREAT) != 0 ? va_arg(arguments, int) : 0);
    va_end(arguments);
    return openCounted(real, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) ssize_t write(int descriptor, const void* data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (plan.point == Point::writing && !holdDone.load() && isChosen(descriptor)) {
        const size_t half = size / 2;
        if (half > 0) {
            const ssize_t written = real(descriptor, data, half);
            hold();
            return written;
        }
        hold();
    }
    return real(descriptor, data, size);
}

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (!isChosen(from)) {
        return real(from, to);
    }
    if (plan.point == Point::renaming) {
        hold();
    }
    const int result = real(from, to);
    if (plan.point == Point::renamed) {
        const int error = errno;
        hold();
        errno = error;
    }
    return result;
}
