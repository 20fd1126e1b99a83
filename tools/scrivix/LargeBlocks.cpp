// The allocation functions of the command-line host's process. Every block comes from malloc as
// usual; a large one (the file text of a part table file, its copy in the output list, a CSV file
// read whole, a table's cell buffers) is also marked for transparent huge pages, so that the system
// gives it in pages of 2 MiB as it is first written, instead of faulting it in 4 KiB at a time. The
// writers and the host libraries allocate as they always do; only this process's policy differs.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
// Blocks from this size on hold at least one whole huge page.
constexpr std::size_t largeBlock = std::size_t{4} << 20;

// Marks the huge pages that lie wholly inside the block; a hint, which the system may ignore.
void adviseHugePages(void* block, std::size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (start + size) & ~(hugePage - 1);
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

void* allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr && size >= largeBlock) {
        adviseHugePages(block, size);
    }
    return block;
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

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ::operator new(size, std::nothrow);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
