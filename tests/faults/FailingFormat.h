#pragma once

#include <string>

// While a FailingFormat is alive, every vsnprintf of this process with the given pattern fails as
// the C library's does for a result longer than it can count (EOVERFLOW, -1); every other call goes
// to the C library. The fault test program defines vsnprintf itself: on ELF its definition comes
// before the C library's for every caller, the shared base library included. One at a time, on one
// thread.
class FailingFormat {
public:
    explicit FailingFormat(const std::string& pattern);
    ~FailingFormat();
    FailingFormat(const FailingFormat&) = delete;
    FailingFormat& operator=(const FailingFormat&) = delete;

    // The calls that failed while it was alive.
    int failedCalls() const;
};
