/*
 * Four physics callbacks reduce their argument to a scene object and hand it to one shared check.
 * That check filters by tag, then tells the race controller if one takes such reports, else the
 * game manager, else the log. Just one of the three hears of a given touch.
 */
#include "game/props/DieZone.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics2d/Collider2D.h"
#include "game/flow/GameManager.h"
#include "game/props/RaceDeaths.h"

namespace BrumelGame {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}

void DieZone::onTriggerEntered(engine::Collider& other) {
    touchedBy(&other.sceneObject());
}

// A contact may come without a collider; touchedBy takes the null and ignores it.
void DieZone::onContactBegan(const engine::Contact& contact) {
    touchedBy(contact.collider ? &contact.collider->sceneObject() : nullptr);
}

void DieZone::onTrigger2DEntered(engine::Collider2D& other) {
    touchedBy(&other.sceneObject());
}

void DieZone::onContact2DBegan(const engine::Contact2D& contact) {
    touchedBy(contact.collider ? &contact.collider->sceneObject() : nullptr);
}

void DieZone::touchedBy(const engine::SceneObject* other) {
    if (!other || !other->compareTag(kPlayerTag))
        return;
    if (RaceDeaths* race = RaceDeaths::Instance()) {
        race->PlayerDie(nullptr);
        return;
    }
    // No controller to decide: the race is lost now. The game manager ends a level once.
    if (GameManager* game = GameManager::Existing())
        game->RaceLost();
    else
        engine::log("No game manager: the die zone ends nothing");
}

}  // namespace BrumelGame
