#pragma once

// While a FailingFsync is alive, every fsync of this process fails with EIO, as on a disk that
// cannot take the data. The fault test program defines fsync itself: on ELF its definition comes
// before the C library's for every caller, the shared base library included. Otherwise the call goes
// to the system. One at a time, on one thread.
class FailingFsync {
public:
    FailingFsync();
    ~FailingFsync();
    FailingFsync(const FailingFsync&) = delete;
    FailingFsync& operator=(const FailingFsync&) = delete;

    // The calls that failed while it was alive.
    int failedCalls() const;
};
