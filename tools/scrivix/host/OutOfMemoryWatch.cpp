/*
 * Swaps in a new-handler that marks a file-wide flag and throws, then restores the previous
 * handler; each constructor resets that flag, so a nested watch would erase what the outer one had
 * seen.
 */
#include "OutOfMemoryWatch.h"

#include <atomic>

namespace scrivix::host {

namespace {

std::atomic<bool> failed{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the handler marks the failure without a lock");

}  // namespace

OutOfMemoryWatch::OutOfMemoryWatch()
{
    failed.store(false, std::memory_order_relaxed);
    before = std::set_new_handler(onFailure);
}

OutOfMemoryWatch::~OutOfMemoryWatch() { std::set_new_handler(before); }

bool OutOfMemoryWatch::ranOut() const { return failed.load(std::memory_order_relaxed); }

void OutOfMemoryWatch::onFailure()
{
    failed.store(true, std::memory_order_relaxed);
    throw std::bad_alloc();
}

}  // namespace scrivix::host
