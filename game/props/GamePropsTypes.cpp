#include "game/props/GamePropsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/props/CameraMove.h"
#include "game/props/MySmoothFollow.h"

namespace BrumelGame {

void registerGamePropsTypes() {
    engine::registerType<MySmoothFollow>();
    engine::registerType<CameraMove>();
}

}  // namespace BrumelGame
