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

int ChunkIndexForDraw(float r, int maxChunk) {
    return static_cast<int>(std::floor(r * static_cast<float>(maxChunk - 3) + 2.0f));
}

}  // namespace BrumelGame
