/*
 * Picks the scene a level plays and formats its name.
 */
#include "game/flow/LevelScenes.h"

#include <algorithm>
#include <cstdio>

namespace BrumelGame {

int SceneNumberForLevel(int level, int maxSceneCreated, int sceneToLoop) {
    if (maxSceneCreated <= 1)
        return 1;
    level = std::max(level, 1);
    if (level <= maxSceneCreated)
        return level;
    const int lowest = std::clamp(sceneToLoop, 1, maxSceneCreated);
    // With 10 scenes looping from 4, level 27 gives 7, while level 23 gives 3 and is raised to 4.
    return std::clamp(level % maxSceneCreated, lowest, maxSceneCreated);
}

std::string LevelSceneName(std::string_view prefix, int sceneNumber) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", sceneNumber);
    std::string name(prefix);
    name += digits;
    return name;
}

}  // namespace BrumelGame
