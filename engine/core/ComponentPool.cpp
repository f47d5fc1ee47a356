/*
 * Hands out small blocks from 64 KiB chunks, with a separate free list and chunk tail for each
 * 16-byte size step. An allocation takes the block freed last, then the unused tail, then a new
 * chunk. Sizes of 0 or above 1024, and address sanitizer builds, use the global heap.
 */
#include "engine/core/ComponentPool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_COMPONENT_POOL_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_COMPONENT_POOL_ENABLED 0
#endif
#endif
#ifndef ENGINE_COMPONENT_POOL_ENABLED
#define ENGINE_COMPONENT_POOL_ENABLED 1
#endif

namespace engine::componentPool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::align_val_t kChunkAlignment{64};

// The link lives inside the freed block itself, so free blocks need no extra memory; the 16-byte
// minimum has room for it.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* cursor = nullptr;  // unused tail of the newest chunk
    std::byte* end = nullptr;
};

struct Pool {
    std::array<SizeClass, kClassCount> classes{};
    // Chunks start on a cache line, so that a block of 64 bytes is one line, not two.
    struct ChunkDeleter {
        void operator()(std::byte* chunk) const { ::operator delete[](chunk, kChunkAlignment); }
    };
    std::vector<std::unique_ptr<std::byte[], ChunkDeleter>> chunks;

    void* allocate(std::size_t size) {
        // Sizes 17 to 32 share class 1: for 24, (24 - 1) / 16 = 1, and the block takes 32 bytes.
        SizeClass& c = classes[(size - 1) / kGranule];
        if (FreeBlock* block = c.free) {
            c.free = block->next;
            return block;
        }
        const std::size_t blockBytes = ((size - 1) / kGranule + 1) * kGranule;
        // A tail too short for one block is given up: 1365 blocks of 48 bytes leave 16 bytes over.
        if (c.cursor == nullptr || c.cursor + blockBytes > c.end) {
            chunks.emplace_back(
                static_cast<std::byte*>(::operator new[](kChunkBytes, kChunkAlignment)));
            c.cursor = chunks.back().get();
            c.end = c.cursor + kChunkBytes;
        }
        void* block = c.cursor;
        c.cursor += blockBytes;
        return block;
    }

    // The size must fall in the class used for allocating, or the block joins the wrong list.
    void release(void* block, std::size_t size) {
        SizeClass& c = classes[(size - 1) / kGranule];
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = c.free;
        c.free = freed;
    }
};

Pool& pool() {
    // Never destroyed: components of objects that outlive main may still be freed.
    static Pool* instance = new Pool();
    return *instance;
}

}  // namespace

void* allocate(std::size_t size) {
    if (!ENGINE_COMPONENT_POOL_ENABLED || size == 0 || size > kLargestPooled)
        return ::operator new(size);
    return pool().allocate(size);
}

void release(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    // Must match the test in allocate, so that each block returns to where it came from.
    if (!ENGINE_COMPONENT_POOL_ENABLED || size == 0 || size > kLargestPooled) {
        ::operator delete(block, size);
        return;
    }
    pool().release(block, size);
}

}  // namespace engine::componentPool
