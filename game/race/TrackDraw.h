#pragma once

#include <optional>

namespace BrumelGame {

// The level bands of a race's chunk list: early levels draw only the first (easy) chunks,
// later ones the medium ones too, then every chunk.
struct ChunkBands {
    int mediumSinceChunkNum = 6;  // first chunk index of the medium chunks
    int hardSinceChunkNum = 14;   // first chunk index of the hard chunks
    int mediumSinceLevel = 3;     // levels above this use medium chunks
    int hardSinceLevel = 8;       // levels above this use every chunk
};

// How many chunk list entries are in play at `savedLevel` (none: no progress record, which
// plays every chunk). With the defaults: levels 1-3 use 6, levels 4-8 use 14, 9 and up use
// `templateCount`.
int MaxChunkForLevel(std::optional<int> savedLevel, int templateCount, const ChunkBands& bands);

// The chunk list index for one draw `r` in [0, 1]: floor(r * (maxChunk - 3) + 2), which runs
// from 2 to maxChunk - 2 and reaches maxChunk - 1 only on a draw of exactly 1.
int ChunkIndexForDraw(float r, int maxChunk);

}  // namespace BrumelGame
