/*
 * Registers the prop, pickup and camera behaviours with the engine's type system in one call, so
 * that data can name them. The call has to come before any data using these types is loaded.
 */
#include "game/props/GamePropsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/props/ActionOnTrigger.h"
#include "game/props/CameraFacingBillboard.h"
#include "game/props/CameraMove.h"
#include "game/props/Coin.h"
#include "game/props/DesactiveObject.h"
#include "game/props/DieZone.h"
#include "game/props/Fire.h"
#include "game/props/FireObject.h"
#include "game/props/MySmoothFollow.h"
#include "game/props/Vegetable.h"

namespace BrumelGame {

// registerType needs the complete class, hence one include per type.
void registerGamePropsTypes() {
    engine::registerType<MySmoothFollow>();
    engine::registerType<CameraMove>();
    engine::registerType<CameraFacingBillboard>();
    engine::registerType<ActionOnTrigger>();
    engine::registerType<DieZone>();
    engine::registerType<Coin>();
    engine::registerType<Vegetable>();
    engine::registerType<DesactiveObject>();
    engine::registerType<Fire>();
    engine::registerType<FireObject>();
}

}  // namespace BrumelGame
