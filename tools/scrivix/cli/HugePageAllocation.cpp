// The allocation functions of the command-line host's process. Every block comes from malloc as
// usual. A large one (the file text of a part table file, its copy in the output list, a CSV file
// read whole, a table's cell buffers) is also marked for transparent huge pages, so that the system
// gives it in pages of 2 MiB rather than 4 KiB, and a thread of this process's own faults its pages
// in ahead of the code that fills it, on the processor that a single-threaded writer leaves idle. The
// writers and the host libraries allocate as they always do; only this process's policy differs.

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "StoppingSignals.h"

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Blocks from this size on hold at least one whole huge page.
constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// Marks the huge pages that lie wholly inside the block; a hint, which the system may ignore.
void adviseHugePages(void* block, std::size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

// Faults in the pages of large blocks from their start on, a huge page at a time, with
// madvise(MADV_POPULATE_WRITE), which maps each page writable without writing to it: the code that
// fills the block at the same time finds its pages there or faults them in itself, and no byte
// changes either way. A block is taken off the list before it is freed; a page that is being
// populated just then is harmless, since populating changes no memory.
class Populator {
public:
    static Populator& instance()
    {
        // Never destroyed: the thread may wait on it until the process ends.
        static Populator* const populator = new Populator();
        return *populator;
    }

    void add(void* block, std::size_t size)
    {
        if (!usable.load(std::memory_order_relaxed)) {
            return;
        }
        // Where no thread can be started, the blocks are faulted in as they are written, as any other.
        std::call_once(started, [this] {
            if (!scrivix::base::detachWithoutStoppingSignals([this] { run(); })) {
                usable.store(false, std::memory_order_relaxed);
            }
        });
        if (!usable.load(std::memory_order_relaxed)) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        for (Range& range : ranges) {
            if (range.block == nullptr) {
                range = Range{block, static_cast<char*>(block), static_cast<char*>(block) + size};
                listed.fetch_add(1, std::memory_order_relaxed);
                wake.notify_one();
                return;
            }
        }
        // No room on the list: the block is faulted in as it is written, as any other.
    }

    void remove(void* block)
    {
        if (listed.load(std::memory_order_relaxed) == 0) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        for (Range& range : ranges) {
            if (range.block == block) {
                range = Range{};
                listed.fetch_sub(1, std::memory_order_relaxed);
            }
        }
    }

private:
    struct Range {
        void* block = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };

    Populator() = default;

    void run()
    {
        for (;;) {
            char* page = nullptr;
            std::size_t size = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return listed.load(std::memory_order_relaxed) > 0; });
                for (Range& range : ranges) {
                    if (range.block != nullptr) {
                        page = range.next;
                        size = static_cast<std::size_t>(range.end - range.next) < kHugePage
                                   ? static_cast<std::size_t>(range.end - range.next)
                                   : static_cast<std::size_t>(kHugePage);
                        range.next += size;
                        if (range.next == range.end) {
                            range = Range{};
                            listed.fetch_sub(1, std::memory_order_relaxed);
                        }
                        break;
                    }
                }
            }
            if (page != nullptr && !populate(page, size)) {
                usable.store(false, std::memory_order_relaxed);
                const std::lock_guard<std::mutex> lock(mutex);
                for (Range& range : ranges) {
                    range = Range{};
                }
                listed.store(0, std::memory_order_relaxed);
                return;
            }
        }
    }

    // false when the system does not know the advice, so that no block is listed again.
    static bool populate(char* page, std::size_t size)
    {
#if defined(MADV_POPULATE_WRITE)
        const auto start = reinterpret_cast<std::uintptr_t>(page) & ~(std::uintptr_t{4095});
        const std::size_t length = reinterpret_cast<std::uintptr_t>(page) + size - start;
        return ::madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
        static_cast<void>(page);
        static_cast<void>(size);
        return false;
#endif
    }

    std::mutex mutex;
    std::condition_variable wake;
    Range ranges[8];
    std::atomic<int> listed{0};
    std::atomic<bool> usable{true};
    std::once_flag started;
};

void* allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr && size >= kLargeBlock) {
        adviseHugePages(block, size);
        Populator::instance().add(block, size);
    }
    return block;
}

void release(void* block)
{
    if (block != nullptr) {
        Populator::instance().remove(block);
        std::free(block);
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    for (;;) {
        if (void* block = allocate(size)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ::operator new(size, std::nothrow); }

void operator delete(void* block) noexcept { release(block); }

void operator delete[](void* block) noexcept { release(block); }

void operator delete(void* block, std::size_t) noexcept { release(block); }

void operator delete[](void* block, std::size_t) noexcept { release(block); }

void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }

void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
