/*
 * Runs a two-state timer: the first frame sets the wait and puts the flames out, then each frame
 * counts down and flips the state at zero. SetFlames keeps the state and the flames object in
 * step. With the default durations a full cycle lasts about 6 seconds, 4 off and 2 on.
 */
#include "game/props/Fire.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/flow/LevelRace.h"
#include "game/race/RaceTrack.h"

namespace BrumelGame {

void Fire::describe(engine::TypeInfo<Fire>& t) {
    t.field("fireObj", &Fire::fireObj)
        .field("timeBetweenFire", &Fire::timeBetweenFire, engine::FieldHints{.unit = "s"})
        .field("timeToFire", &Fire::timeToFire, engine::FieldHints{.unit = "s"})
        .field("timer", &Fire::timer, engine::Usage::Shown)
        .field("state", &Fire::state, engine::Usage::Shown)
        .method("Init", &Fire::Init)
        .method("Respawn", &Fire::Respawn);
}

void Fire::onFirstFrame() {
    LevelObjectBase::onFirstFrame();
    timer = timeBetweenFire;
    // The scene may hold the flames active, so they are put out to match the starting state.
    SetFlames(false);
    // The race controller keeps the level objects; it is also the race track.
    if (auto* track = dynamic_cast<RaceTrack*>(LevelRace::Instance()))
        track->AddLevelObjects(this);
    else
        engine::log("Fire " + sceneObject().name() + ": no race controller to register with");
}

void Fire::onFrame() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f)
        return;
    if (state == kFlamesOn) {
        timer = timeBetweenFire;
        SetFlames(false);
    } else {
        timer = timeToFire;
        SetFlames(true);
    }
}

// The state changes even without a flames object, so the cycle runs on.
void Fire::SetFlames(bool on) {
    state = on ? kFlamesOn : kFlamesOff;
    if (engine::SceneObject* flames = fireObj.get())
        flames->setActive(on);
}

}  // namespace BrumelGame
