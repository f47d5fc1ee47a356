#pragma once

namespace BrumelGame {

// Adds the framework's and the game's sections to the run report (README, "Run report"):
// "save", "user" and "level" from the game manager, "race" from the level's RaceRunners. A
// section whose source does not exist in this run is null.
void registerGameReportSections();

}  // namespace BrumelGame
