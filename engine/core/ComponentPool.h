#pragma once

#include <cstddef>

namespace engine {

// Memory for components (and routine frames and their bookkeeping), kept in size classes so that
// components of one type sit next to each other: a frame pass that calls thousands of behaviours
// then walks memory in order instead of jumping between scene objects. Freed blocks are reused by
// the next component of the same size class; nothing is returned to the system.
//
// Main thread only, like the rest of the object model. Sanitizer builds use the plain heap
// so that use-after-free stays detectable.
namespace componentPool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// An allocator over the pool, for std::allocate_shared of small main-thread objects.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(componentPool::allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept {
        componentPool::release(block, n * sizeof(T));
    }
    template <typename U>
    friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
        return true;
    }
};

}  // namespace componentPool
}  // namespace engine
