#include "engine/ui/UiTypes.h"

namespace engine {

void registerUiTypes() {}

}  // namespace engine
