// The race's difficulty bands and the chunk index a draw picks.

#include <gtest/gtest.h>

#include <cmath>

#include "game/race/TrackDraw.h"

namespace BrumelGame {
namespace {

TEST(TrackDraw, ChunksInPlayGrowWithTheLevel) {
    const ChunkBands defaults;
    struct Case {
        std::optional<int> level;
        int maxChunk;
    };
    const Case cases[] = {{1, 6}, {3, 6}, {4, 14}, {8, 14}, {9, 20}, {40, 20}, {std::nullopt, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level ? *c.level : -1);
        EXPECT_EQ(MaxChunkForLevel(c.level, 20, defaults), c.maxChunk);
    }
    // A balance level's empty list with hardSinceLevel 0 plays no chunk at all.
    EXPECT_EQ(MaxChunkForLevel(1, 0, ChunkBands{6, 14, 3, 0}), 0);
}

TEST(TrackDraw, DrawsRunFromTheFirstTrackChunkAndReachTheLastOnlyOnOne) {
    struct Case {
        int maxChunk;
        int lowest;
        int highestBelowOne;
        int atOne;
    };
    // With 20 templates: levels 1-3 draw 2-4 (5 on exactly 1), 4-8 draw 2-12, 9+ draw 2-18.
    const Case cases[] = {{6, 2, 4, 5}, {14, 2, 12, 13}, {20, 2, 18, 19}};
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxChunk);
        EXPECT_EQ(ChunkIndexForDraw(0.0f, c.maxChunk), c.lowest);
        EXPECT_EQ(ChunkIndexForDraw(justBelowOne, c.maxChunk), c.highestBelowOne);
        EXPECT_EQ(ChunkIndexForDraw(1.0f, c.maxChunk), c.atOne);
    }
}

}  // namespace
}  // namespace BrumelGame
