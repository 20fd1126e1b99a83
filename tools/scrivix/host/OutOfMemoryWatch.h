#pragma once

#include <new>

namespace scrivix::host {

// Tells whether memory ran out while it lived: a writer that meets no memory reports the target it
// was writing as one that cannot be written (104, 105), and a host that knows better says what
// happened. While it lives, a new-handler of its own marks the failure, without allocating, and
// throws std::bad_alloc as the allocation would have without one. One at a time, on the writers'
// thread.
class OutOfMemoryWatch {
public:
    OutOfMemoryWatch();
    ~OutOfMemoryWatch();
    OutOfMemoryWatch(const OutOfMemoryWatch&) = delete;
    OutOfMemoryWatch& operator=(const OutOfMemoryWatch&) = delete;

    // An allocation has failed since the watch began.
    bool ranOut() const;

private:
    static void onFailure();

    std::new_handler before;
};

}  // namespace scrivix::host
