#include "game/props/GamePropsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/props/CameraFacingBillboard.h"
#include "game/props/CameraMove.h"
#include "game/props/MySmoothFollow.h"

namespace BrumelGame {

void registerGamePropsTypes() {
    engine::registerType<MySmoothFollow>();
    engine::registerType<CameraMove>();
    engine::registerType<CameraFacingBillboard>();
}

}  // namespace BrumelGame
