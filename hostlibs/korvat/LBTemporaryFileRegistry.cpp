#include "LBTemporaryFileRegistry.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

// A slot is free, being filled (its path is not to be read yet), or holds the path of a temporary.
enum SlotState : int { freeSlot = 0, filling = 1, holding = 2 };

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the states of the slots");

// Zero before anything runs: every slot starts free.
std::atomic<int> states[LBTemporaryFileRegistry::capacity];
char paths[LBTemporaryFileRegistry::capacity][LBTemporaryFileRegistry::longestPath];

}  // namespace

bool LBTemporaryFileRegistry::enter(const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length >= longestPath) {
        return false;
    }
    for (int i = 0; i < capacity; ++i) {
        int expected = freeSlot;
        if (states[i].compare_exchange_strong(expected, filling, std::memory_order_acquire)) {
            std::memcpy(paths[i], path, length + 1);
            states[i].store(holding, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void LBTemporaryFileRegistry::leave(const char* path)
{
    for (int i = 0; i < capacity; ++i) {
        if (states[i].load(std::memory_order_acquire) == holding && std::strcmp(paths[i], path) == 0) {
            states[i].store(freeSlot, std::memory_order_release);
            return;
        }
    }
}

void LBTemporaryFileRegistry::removeAll()
{
    for (int i = 0; i < capacity; ++i) {
        if (states[i].load(std::memory_order_acquire) == holding) {
            ::unlink(paths[i]);
        }
    }
}
