#pragma once

// Replaces the global allocation functions (every form: plain, array, nothrow, aligned, and the
// matching sized and aligned deletes) with ones that can count calls, so a benchmark can tell
// how often the heap is touched. Include it from exactly one source file of a program:
// replacement allocation functions must be defined once and cannot be inline.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<bool> g_countingAllocations{false};
inline std::atomic<std::uint64_t> g_allocations{0};

// Counts the calls to the allocation functions while it lives. Counting is off otherwise, so
// timed code outside a counter pays for nothing but the flag check. Not meant to be nested.
class AllocationCounter {
public:
    AllocationCounter() : start_(g_allocations.load()) { g_countingAllocations.store(true); }
    ~AllocationCounter() { g_countingAllocations.store(false); }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::uint64_t count() const { return g_allocations.load() - start_; }

private:
    std::uint64_t start_;
};

namespace detail {

constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);

// Mirrors the standard behaviour: retry through the new-handler, or give up with nullptr so
// the throwing forms can throw.
inline void* allocate(std::size_t size, std::size_t alignment) {
    if (g_countingAllocations.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (size == 0) {
        size = 1;
    }
    for (;;) {
        void* p = nullptr;
        if (alignment <= kDefaultAlignment) {
            p = std::malloc(size);
        } else {
            // aligned_alloc wants the size to be a multiple of the alignment.
            p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        }
        if (p) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            return nullptr;
        }
        handler();
    }
}

inline void* allocateOrThrow(std::size_t size, std::size_t alignment = kDefaultAlignment) {
    if (void* p = allocate(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* allocateOrNull(std::size_t size, std::size_t alignment = kDefaultAlignment) noexcept {
    try {
        return allocate(size, alignment);
    } catch (...) {  // a new-handler may throw
        return nullptr;
    }
}

inline void release(void* p) noexcept {
    std::free(p);
}

}  // namespace detail
}  // namespace bench

void* operator new(std::size_t size) {
    return bench::detail::allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return bench::detail::allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::detail::allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::detail::allocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return bench::detail::allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return bench::detail::allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return bench::detail::allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return bench::detail::allocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p) noexcept {
    bench::detail::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    bench::detail::release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    bench::detail::release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::release(p);
}
