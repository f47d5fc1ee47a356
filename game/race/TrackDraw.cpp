#include "game/race/TrackDraw.h"

#include <cmath>

namespace BrumelGame {

int MaxChunkForLevel(std::optional<int> savedLevel, int templateCount, const ChunkBands& bands) {
    if (!savedLevel || *savedLevel > bands.hardSinceLevel)
        return templateCount;
    if (*savedLevel > bands.mediumSinceLevel)
        return bands.hardSinceChunkNum;
    return bands.mediumSinceChunkNum;
}

// In double: in float the draws just below 1 would round up to the last index too.
int ChunkIndexForDraw(float r, int maxChunk) {
    return static_cast<int>(std::floor(static_cast<double>(r) * (maxChunk - 3) + 2.0));
}

}  // namespace BrumelGame
