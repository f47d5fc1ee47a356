#include "tools/brumel-save/ReadableLength.h"

namespace BrumelTools::Save {

std::size_t readableLength(std::span<const std::uint8_t> bytes,
                           const std::function<bool(std::span<const std::uint8_t>)>& reads) {
    std::size_t shortest = 0;             // every shorter length is refused
    std::size_t accepted = bytes.size();  // the shortest length known to be accepted
    while (shortest < accepted) {
        const std::size_t middle = shortest + (accepted - shortest) / 2;
        if (reads(bytes.first(middle))) {
            accepted = middle;
        } else {
            shortest = middle + 1;
        }
    }
    return accepted;
}

}  // namespace BrumelTools::Save
