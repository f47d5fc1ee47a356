#include "engine/render/effects/EffectTypes.h"

namespace engine {

void registerEffectTypes() {}

}  // namespace engine
