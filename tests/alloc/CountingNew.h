#pragma once

#include <cstddef>

// The replaced global operator new of this executable counts the bytes of every allocation made while
// a count is open, in the library's code as in the standard library's. One count at a time, on one
// thread.
class AllocationCount {
public:
    AllocationCount();   // opens the count at zero
    ~AllocationCount();  // closes it
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::size_t bytes() const;  // requested so far
    std::size_t calls() const;  // allocations so far
};

// While open, every single request for more than the given number of bytes fails as the system's
// would (operator new throws std::bad_alloc), the rest as usual.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largestRequest);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

// While open, the requests counted from its opening fail from the n-th on (n counted from 1), as the
// system's would: the n-th alone, or with untilClosed every later one as well, as when memory has
// run out. With n 0 none fails, and the requests are only counted. A failed request of operator new
// calls the new-handler, when one is installed, and is counted again when it tries again. One at a
// time, on one thread.
class AllocationFailure {
public:
    AllocationFailure(std::size_t nth, bool untilClosed);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    std::size_t requests() const;  // made so far
    std::size_t refused() const;   // of them, failed
};
