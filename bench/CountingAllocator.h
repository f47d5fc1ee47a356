#pragma once

// Replaces the global allocation functions with ones that count calls, so a benchmark can
// tell how often the heap is touched. Include it from exactly one source file of a program:
// replacement allocation functions must be defined once and cannot be inline.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::uint64_t> g_allocations{0};
inline std::atomic<std::uint64_t> g_deallocations{0};

inline std::uint64_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
inline std::uint64_t deallocationCount() {
    return g_deallocations.load(std::memory_order_relaxed);
}

namespace detail {

// Mirrors the standard behaviour: retry through the new-handler, or give up with nullptr so
// the throwing forms can throw.
inline void* allocateCounted(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0)
        size = 1;
    for (;;) {
        void* p = nullptr;
        if (alignment <= alignof(std::max_align_t)) {
            p = std::malloc(size);
        } else {
            // aligned_alloc wants the size to be a multiple of the alignment.
            p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        }
        if (p)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            return nullptr;
        handler();
    }
}

constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);

inline void* allocateOrThrow(std::size_t size, std::size_t alignment = kDefaultAlignment) {
    if (void* p = allocateCounted(size, alignment))
        return p;
    throw std::bad_alloc();
}

inline void* allocateOrNull(std::size_t size, std::size_t alignment = kDefaultAlignment) noexcept {
    try {
        return allocateCounted(size, alignment);
    } catch (...) {  // a new-handler may throw
        return nullptr;
    }
}

inline void freeCounted(void* p) noexcept {
    if (!p)
        return;
    g_deallocations.fetch_add(1, std::memory_order_relaxed);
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
    bench::detail::freeCounted(p);
}
void operator delete[](void* p) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::freeCounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::freeCounted(p);
}
