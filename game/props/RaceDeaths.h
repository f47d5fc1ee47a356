#pragma once

namespace BrumelGame {

class BasePlayerEntity;

// What a die zone tells the level's race controller, which implements this beside LevelRace.
class RaceDeaths {
public:
    virtual ~RaceDeaths() = default;

    // A runner died; nullptr when a die zone took one without naming it.
    virtual void PlayerDie(BasePlayerEntity* _player) = 0;

    // The registered race controller (LevelRace::Instance()) when it implements this, else
    // nullptr.
    static RaceDeaths* Instance();
};

}  // namespace BrumelGame
