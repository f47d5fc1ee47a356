// Which level scene a level number plays, and how scene names are written.

#include <gtest/gtest.h>

#include "game/flow/LevelScenes.h"

namespace BrumelGame {
namespace {

struct SceneCase {
    int level;
    int maxSceneCreated;
    int sceneToLoop;
    int scene;
};

TEST(LevelScenes, LevelsPlayTheirSceneThenLoopOverTheLaterScenes) {
    const SceneCase cases[] = {
        // 30 scenes, looping from 10: no level past 30 plays scene 30 again.
        {1, 30, 10, 1},
        {30, 30, 10, 30},
        {31, 30, 10, 10},  // 31 mod 30 = 1, raised to 10
        {45, 30, 10, 15},
        {59, 30, 10, 29},
        {60, 30, 10, 10},  // a multiple of the last scene
        // The shipped shape: 20 scenes, looping from 2.
        {20, 20, 2, 20},
        {21, 20, 2, 2},
        {22, 20, 2, 2},
        {39, 20, 2, 19},
        {40, 20, 2, 2},
        // One scene: every level plays it.
        {1, 1, 1, 1},
        {7, 1, 5, 1},
        {7, 0, 1, 1},
        // A damaged record below level 1 plays the first scene, never scene 0 or below.
        {0, 20, 2, 1},
        {-5, 20, 2, 1},
        // A loop start outside the scenes stays inside them.
        {25, 20, 0, 5},
        {21, 20, 0, 1},
        {21, 20, 99, 20},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.maxSceneCreated
                                        << " scenes, loop from " << c.sceneToLoop);
        EXPECT_EQ(SceneNumberForLevel(c.level, c.maxSceneCreated, c.sceneToLoop), c.scene);
    }
}

TEST(LevelScenes, SceneNamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(LevelSceneName("Level_", 1), "Level_001");
    EXPECT_EQ(LevelSceneName("Level_", 12), "Level_012");
    EXPECT_EQ(LevelSceneName("Level_", 123), "Level_123");
    EXPECT_EQ(LevelSceneName("Level_", 1234), "Level_1234");
    EXPECT_EQ(LevelSceneName("Stage", 7), "Stage007");
}

}  // namespace
}  // namespace BrumelGame
