/*
 * Registers the base runner, its health bar, medics and aim marker, together with weapons, bullets
 * and damage texts, in one call.
 */
#include "game/runners/RunnerTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/runners/BasePlayerEntity.h"
#include "game/runners/HealthBar.h"
#include "game/runners/Medic.h"
#include "game/runners/Target.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DamageText.h"
#include "game/weapons/Weapon.h"

namespace BrumelGame {

void registerRunnerTypes() {
    // This covers the base runner only; classes derived from it need their own registration.
    engine::registerType<BasePlayerEntity>();
    engine::registerType<HealthBar>();
    engine::registerType<Medic>();
    engine::registerType<Target>();
    engine::registerType<Weapon>();
    engine::registerType<Bullet>();
    engine::registerType<DamageText>();
}

}  // namespace BrumelGame
