#include "engine/nav/NavTypes.h"

namespace engine {

void registerNavTypes() {}

}  // namespace engine
