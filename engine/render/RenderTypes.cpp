#include "engine/render/RenderTypes.h"

namespace engine {

void registerRenderTypes() {}

}  // namespace engine
