/*
 * Shows a short floating text by reusing a pooled label. SpawnDamage and SpawnEnergy choose the
 * text and colour and hand them to Spawn, which fetches a clone, fills it in, launches it and
 * places it. The label is itself a pool object, so Launch sets its own return and callers need not
 * release it.
 */
#include "game/weapons/DamageText.h"

#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextTarget.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/ui/TweenAlpha.h"
#include "framework/ui/TweenPosition.h"
#include "game/props/CameraFacingBillboard.h"

namespace BrumelGame {

namespace {
constexpr float kSecondsShown = 1.0f;
}

void DamageText::describe(engine::TypeInfo<DamageText>& t) {
    t.field("tweenAlpha", &DamageText::tweenAlpha)
        .field("tweenPosition", &DamageText::tweenPosition)
        .field("damageText", &DamageText::damageText)
        .field("camFacingBillboard", &DamageText::camFacingBillboard)
        .field("damageColor", &DamageText::damageColor)
        .field("energyColor", &DamageText::energyColor)
        .method("Launch", &DamageText::Launch);
}

void DamageText::Launch() {
    if (auto* alpha = tweenAlpha.get())
        alpha->Launch();
    if (auto* position = tweenPosition.get())
        position->Launch();
    // The delay is written before the flag goes up, so the return never starts from an earlier
    // delay.
    setAutoPoolAfter(kSecondsShown);
    autoPool = true;
}

// Falls back to the label's own object when the billboard is unset or holds no container, so the
// reference is always usable.
engine::SceneObject& DamageText::container() {
    if (CameraFacingBillboard* billboard = camFacingBillboard.get())
        if (engine::SceneObject* held = billboard->myContainer.get())
            return *held;
    return sceneObject();
}

DamageText* DamageText::Spawn(std::string_view text, engine::Color DamageText::*color,
                              glm::vec3 position) {
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    engine::SceneObject* clone = pool ? pool->GetObjectForType(kTemplateName, false) : nullptr;
    DamageText* label = clone ? clone->getComponent<DamageText>() : nullptr;
    if (!label) {
        engine::logError(clone ? "The pool's \"DamageText\" has no BrumelGame::DamageText"
                               : "No \"DamageText\" in the object pool");
        return nullptr;
    }
    engine::ui::setText(label->damageText.get(), text);
    // The colour comes as a member pointer because the clone that holds it is known only once the
    // pool has answered.
    engine::ui::setTextColor(label->damageText.get(), label->*color);
    label->Launch();
    label->container().transform().setPosition(position);
    return label;
}

DamageText* DamageText::SpawnDamage(int damage, glm::vec3 position) {
    std::array<char, 16> buffer{'-'};
    // A 32-bit int needs at most 11 characters, so with the leading minus it fits in 16 and the
    // conversion cannot fail. There is no terminating zero; written.ptr marks the end. A damage of
    // 4 gives "-4" and 0 gives "-0". The buffer lives only until this function returns.
    const auto written = std::to_chars(buffer.data() + 1, buffer.data() + buffer.size(), damage);
    return Spawn(std::string_view(buffer.data(), written.ptr), &DamageText::damageColor, position);
}

DamageText* DamageText::SpawnEnergy(glm::vec3 position) {
    return Spawn("+Energy", &DamageText::energyColor, position);
}

}  // namespace BrumelGame
