#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/core/DataValue.h"

namespace engine {

// Builds a controller definition from a parsed controller file (format in
// AnimationControllerAsset.h). Throws DataError naming `fileLabel` and the field.
std::shared_ptr<AnimationControllerAsset> readAnimationController(const DataValue& data,
                                                                  const std::string& fileLabel);

}  // namespace engine
