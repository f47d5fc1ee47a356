#include "engine/audio/AudioTypes.h"

namespace engine {

void registerAudioTypes() {}

}  // namespace engine
