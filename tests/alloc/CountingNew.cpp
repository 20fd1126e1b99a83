/*
 * Replaces the global operator new and delete with versions built on malloc and free whose
 * requests can be counted, capped or made to fail. The guard classes hold no data: their
 * constructors and destructors set the atomics below, and allocate() reads these on each request.
 * Two open guards of one kind would therefore share one state, and the first to close would end
 * both.
 */
#include "CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so requests made while other globals are still being constructed already
// find valid values.
std::atomic<bool> counting{false};
std::atomic<std::size_t> countedBytes{0};
std::atomic<std::size_t> countedCalls{0};
std::atomic<std::size_t> largestAllowed{0};  // 0: no limit
std::atomic<bool> failureOpen{false};
std::atomic<std::size_t> firstFailing{0};  // 0: no request fails
std::atomic<bool> failingUntilClosed{false};
std::atomic<std::size_t> failureRequests{0};
std::atomic<std::size_t> failureRefused{0};

// The n-th request since the AllocationFailure opened: whether it is to fail.
bool refuses()
{
    if (!failureOpen.load(std::memory_order_relaxed)) {
        return false;
    }
    const std::size_t n = failureRequests.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::size_t first = firstFailing.load(std::memory_order_relaxed);
    // With first 3, request 3 fails and request 4 passes; with failingUntilClosed, 4 and later
    // fail too.
    if (first != 0 && (n == first || (n > first && failingUntilClosed.load(std::memory_order_relaxed)))) {
        failureRefused.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

// Null means failure. A request over the limit returns before refuses() and so does not advance
// its numbering, and a refused one adds nothing to the counted bytes or calls.
void* allocate(std::size_t size)
{
    const std::size_t limit = largestAllowed.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit) {
        return nullptr;
    }
    if (refuses()) {
        return nullptr;
    }
    if (counting.load(std::memory_order_relaxed)) {
        countedBytes.fetch_add(size, std::memory_order_relaxed);
        countedCalls.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

AllocationCount::AllocationCount()
{
    countedBytes = 0;
    countedCalls = 0;
    counting = true;
}

AllocationCount::~AllocationCount() { counting = false; }

AllocationLimit::AllocationLimit(std::size_t largestRequest) { largestAllowed = largestRequest; }

AllocationLimit::~AllocationLimit() { largestAllowed = 0; }

AllocationFailure::AllocationFailure(std::size_t nth, bool untilClosed)
{
    failureRequests = 0;
    failureRefused = 0;
    failingUntilClosed = untilClosed;
    firstFailing = nth;
    // Opened last, so that no request is judged by the previous guard's numbers.
    failureOpen = true;
}

AllocationFailure::~AllocationFailure() { failureOpen = false; }

std::size_t AllocationFailure::requests() const { return failureRequests.load(); }

std::size_t AllocationFailure::refused() const { return failureRefused.load(); }

// The sum of the sizes asked for: freeing subtracts nothing, and a request for 0 bytes adds a call
// but no bytes.
std::size_t AllocationCount::bytes() const { return countedBytes.load(); }

std::size_t AllocationCount::calls() const { return countedCalls.load(); }

// The replacements are exported, so that the shared libraries' calls resolve to them as well.
#define SCRIVIX_REPLACEMENT __attribute__((visibility("default")))

// As the standard's: a failed request calls the new-handler, when there is one, and tries again.
SCRIVIX_REPLACEMENT void* operator new(std::size_t size)
{
    for (;;) {
        if (void* memory = allocate(size)) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        // A handler that returns leads to a new attempt with the next number: if only request 3 is
        // to fail, the retry is request 4 and passes. While failures persist, the loop ends only
        // when the handler does not return or is uninstalled.
        handler();
    }
}

SCRIVIX_REPLACEMENT void* operator new[](std::size_t size) { return operator new(size); }

// One attempt, with null on failure and no call to the new-handler.
SCRIVIX_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

SCRIVIX_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

SCRIVIX_REPLACEMENT void operator delete(void* memory) noexcept { std::free(memory); }

SCRIVIX_REPLACEMENT void operator delete[](void* memory) noexcept { std::free(memory); }

// The size is not needed, since free() finds the block's extent itself.
SCRIVIX_REPLACEMENT void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

SCRIVIX_REPLACEMENT void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

SCRIVIX_REPLACEMENT void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

SCRIVIX_REPLACEMENT void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
