/*
 * Keeps the paths as NUL-ended texts in one block, laid out by the constructor, so that a removal
 * only reads memory and calls the system. The published pointer leads a handler to the set, and
 * the made count tells it how many paths to remove. A path must be counted through making before
 * it is created, or a signal in between would leave it behind.
 */
#include "PendingRemovals.h"

#include <unistd.h>

#include <cstring>

namespace scrivix::base {

namespace {

std::atomic<PendingRemovals*> published{nullptr};

static_assert(std::atomic<PendingRemovals*>::is_always_lock_free, "a signal handler reads the published set");
static_assert(std::atomic<std::size_t>::is_always_lock_free, "a signal handler reads the count of paths made");

}  // namespace

PendingRemovals::PendingRemovals(const std::vector<Path>& paths)
{
    std::size_t size = 0;
    for (const Path& path : paths) {
        size += path.text.size() + 1;
    }
    texts.reset(new char[size == 0 ? 1 : size]);
    std::size_t offset = 0;
    for (const Path& path : paths) {
        offsets.push_back(offset);
        folders.push_back(path.folder ? 1 : 0);
        std::memcpy(texts.get() + offset, path.text.c_str(), path.text.size() + 1);
        offset += path.text.size() + 1;
    }
}

PendingRemovals::~PendingRemovals()
{
    PendingRemovals* self = this;
    // Clears the pointer only if it still names this set, so that another set published since
    // stays.
    published.compare_exchange_strong(self, nullptr);
}

void PendingRemovals::publish() { published.store(this, std::memory_order_release); }

void PendingRemovals::making(std::size_t index)
{
    // The count never falls here: after making(4), making(2) leaves it at 5.
    if (made.load(std::memory_order_relaxed) < index + 1) {
        made.store(index + 1, std::memory_order_release);
    }
}

char* PendingRemovals::text(std::size_t index) { return texts.get() + offsets[index]; }

void PendingRemovals::keep() { made.store(0, std::memory_order_release); }

void PendingRemovals::removeMade()
{
    removeUpTo(made.load(std::memory_order_acquire));
    keep();
}

void PendingRemovals::removeAllPending()
{
    const PendingRemovals* set = published.load(std::memory_order_acquire);
    if (set != nullptr) {
        set->removeUpTo(set->made.load(std::memory_order_acquire));
    }
}

// unlink and rmdir alone: both are async-signal-safe.
void PendingRemovals::removeUpTo(std::size_t count) const
{
    // A count of 3 visits 2, 1, 0, so that files listed after their folder are gone before its
    // rmdir.
    for (std::size_t i = count; i-- > 0;) {
        const char* path = texts.get() + offsets[i];
        if (folders[i] != 0) {
            ::rmdir(path);
        } else {
            ::unlink(path);
        }
    }
}

}  // namespace scrivix::base
