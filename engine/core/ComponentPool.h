#pragma once

#include <cstddef>

namespace engine {

// Memory for components, kept in size classes so that components of one type sit next to
// each other: a frame pass that calls thousands of behaviours then walks memory in order
// instead of jumping between scene objects. Freed blocks are reused by the next component
// of the same size class; nothing is returned to the system.
//
// Main thread only, like the rest of the object model. Sanitizer builds use the plain heap
// so that use-after-free stays detectable.
namespace componentPool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

}  // namespace componentPool
}  // namespace engine
