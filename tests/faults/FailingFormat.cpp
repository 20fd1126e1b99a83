/*
 * Routes the process's vsnprintf calls through a filter: a FailingFormat publishes its pattern in
 * failingPattern, the replacement compares each call against it, and a null pointer lets all calls
 * through.
 */
#include "FailingFormat.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<const char*> failingPattern{nullptr};
std::atomic<int> failed{0};
// Owns the characters failingPattern points to, so the caller's string may be a temporary.
std::string heldPattern;

using Vsnprintf = int (*)(char*, std::size_t, const char*, va_list);

Vsnprintf libraryVsnprintf()
{
    // RTLD_NEXT skips this program's own definition, which would otherwise call itself without
    // end.
    static const auto next = reinterpret_cast<Vsnprintf>(::dlsym(RTLD_NEXT, "vsnprintf"));
    return next;
}

}  // namespace

FailingFormat::FailingFormat(const std::string& pattern)
{
    libraryVsnprintf();  // looked up before any call may fail
    heldPattern = pattern;
    failed = 0;
    // Set last, since a non-null pointer switches the failures on.
    failingPattern = heldPattern.c_str();
}

FailingFormat::~FailingFormat() { failingPattern = nullptr; }

int FailingFormat::failedCalls() const { return failed.load(); }

// Exported from the program, so that the shared libraries' calls reach it.
extern "C" __attribute__((visibility("default"))) int vsnprintf(char* buffer, std::size_t size, const char* pattern,
                                                                va_list arguments)
{
    const char* failing = failingPattern.load();
    // Compares the whole text, not addresses: "%d" does not match "%d\n".
    if (failing != nullptr && std::strcmp(pattern, failing) == 0) {
        failed.fetch_add(1);
        errno = EOVERFLOW;
        return -1;
    }
    return libraryVsnprintf()(buffer, size, pattern, arguments);
}
