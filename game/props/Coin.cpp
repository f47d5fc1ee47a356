#include "game/props/Coin.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelRace.h"
#include "game/props/PropRunner.h"

namespace BrumelGame {

namespace {
constexpr std::string_view kPlayerTag = "Player";

bool isThePlayersRunner(const PropRunner& runner) {
    LevelRace* race = LevelRace::Instance();
    const engine::Behaviour* player = race ? race->playerRunner() : nullptr;
    return player && dynamic_cast<const engine::Behaviour*>(&runner) == player;
}
}  // namespace

void Coin::describe(engine::TypeInfo<Coin>& t) {
    t.field("sfx", &Coin::sfx);
}

void Coin::onTriggerEntered(engine::Collider& other) {
    // Two runners (or two colliders of one) can enter in the same physics step: the events of
    // the step still arrive after the first one took the coin.
    if (!sceneObject().activeInHierarchy())
        return;
    if (!other.sceneObject().compareTag(kPlayerTag))
        return;
    const PropRunner* runner = PropRunner::Find(other.sceneObject());
    if (!runner || runner->lifeLeft() <= 0)
        return;
    sceneObject().setActive(false);
    if (!isThePlayersRunner(*runner))
        return;
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&sfx);
    if (GameManager* game = GameManager::Existing())
        game->IncreaseGolds(1);
}

}  // namespace BrumelGame
