/*
 * Turns a player's touch into the end of the level: the two callbacks check the tag, and Finish
 * plays the sound, may switch on the confetti and calls the game manager. The sound plays on each
 * touch, even when the level has already ended.
 */
#include "game/race/FinishLine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/GameManager.h"

namespace BrumelGame {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::size_t kConfettiUsed = 2;
}  // namespace

void FinishLine::describe(engine::TypeInfo<FinishLine>& t) {
    t.field("confetti", &FinishLine::confetti).field("endSFX", &FinishLine::endSFX);
}

void FinishLine::onTriggerEntered(engine::Collider& other) {
    if (other.sceneObject().compareTag(kPlayerTag))
        Finish(true);
}

// A bump goes through the same ending without confetti; a contact lacking a collider is ignored.
void FinishLine::onContactBegan(const engine::Contact& contact) {
    if (contact.collider && contact.collider->sceneObject().compareTag(kPlayerTag))
        Finish(false);
}

void FinishLine::Finish(bool withConfetti) {
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&endSFX);
    if (withConfetti) {
        // One entry gives one burst, five give two, and an empty list gives none.
        for (std::size_t i = 0; i < std::min(confetti.size(), kConfettiUsed); ++i)
            if (engine::SceneObject* burst = confetti[i].get())
                burst->setActive(true);
    }
    if (GameManager* game = GameManager::Existing())
        game->EndOfLevel();
    else
        engine::log("No game manager: the finish line ends nothing");
}

}  // namespace BrumelGame
