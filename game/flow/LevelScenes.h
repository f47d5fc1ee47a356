#pragma once

#include <string>
#include <string_view>

namespace BrumelGame {

// Which level scene a level number plays. Levels up to the last designed scene play their own
// scene; later levels loop over the scenes from `sceneToLoop` to the last one:
//   maxSceneCreated <= 1          -> 1
//   level <= maxSceneCreated      -> level
//   otherwise                     -> level mod maxSceneCreated, raised to sceneToLoop and
//                                    lowered to maxSceneCreated
// A level below 1 plays scene 1, and a `sceneToLoop` outside 1..maxSceneCreated is brought
// inside it, so the result always names a scene from 1 to maxSceneCreated.
int SceneNumberForLevel(int level, int maxSceneCreated, int sceneToLoop);

// `prefix` followed by the number with at least three digits: 7 -> "Level_007",
// 1234 -> "Level_1234".
std::string LevelSceneName(std::string_view prefix, int sceneNumber);

}  // namespace BrumelGame
