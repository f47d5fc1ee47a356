#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace BrumelTools::Save {

// How many bytes of `bytes` a reader takes: the length of the shortest start of `bytes` that
// `reads` accepts. `reads` must accept `bytes` itself.
//
// The readers of save and notification files say nothing of where they stopped, but they read
// in one pass and stop at the end of their content, so they accept a start of the bytes
// exactly when it holds that whole content. That makes acceptance monotonic in the length, and
// a binary search finds the end with a few reads.
std::size_t readableLength(std::span<const std::uint8_t> bytes,
                           const std::function<bool(std::span<const std::uint8_t>)>& reads);

}  // namespace BrumelTools::Save
