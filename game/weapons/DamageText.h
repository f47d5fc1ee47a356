#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/resources/PoolObject.h"

namespace BrumelGameEngine {
class TweenAlpha;
class TweenPosition;
}  // namespace BrumelGameEngine

namespace BrumelGame {

class CameraFacingBillboard;

// The floating "-N" or "+Energy" label over a runner: a pooled clone of "DamageText" that
// rises, fades and goes back to the pool one second after its launch.
class DamageText : public BrumelGameEngine::PoolObject {
    ENGINE_TYPE("BrumelGame::DamageText", BrumelGameEngine::PoolObject)
public:
    static void describe(engine::TypeInfo<DamageText>& t);

    static constexpr std::string_view kTemplateName = "DamageText";

    engine::Ref<BrumelGameEngine::TweenAlpha> tweenAlpha;        // may be unset
    engine::Ref<BrumelGameEngine::TweenPosition> tweenPosition;  // may be unset
    engine::Ref<engine::Behaviour> damageText;                   // a TextLabel or a WorldText
    engine::Ref<CameraFacingBillboard> camFacingBillboard;
    engine::Color damageColor{1.0f, 0.3f, 0.35f, 1.0f};
    engine::Color energyColor{0.5f, 0.85f, 0.35f, 1.0f};

    // Starts the tweens and the one-second return to the pool.
    void Launch();

    // The object that is moved into place: the billboard's container, else this object.
    engine::SceneObject& container();

    // Takes a clone from the pool, writes `text` on it in the clone's colour `color`, launches
    // it and puts its container at `position`. nullptr (and an error line) without a pool or a
    // clone.
    static DamageText* Spawn(std::string_view text, engine::Color DamageText::*color,
                             glm::vec3 position);
    // The "-N" label of a hit for `damage`; composed without the heap.
    static DamageText* SpawnDamage(int damage, glm::vec3 position);
    // The "+Energy" label of a refill.
    static DamageText* SpawnEnergy(glm::vec3 position);
};

}  // namespace BrumelGame
