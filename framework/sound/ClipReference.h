#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"

namespace BrumelGameEngine {

// The clip a wired event names as text: "clip:NAME" as files write clip references, or just
// NAME. Empty text is no clip (nullptr). A name no clip has logs an error naming `caller` and
// the reference, and gives nullptr: a button with a mistyped sound still works.
engine::AssetRef<engine::AudioClip> clipFromReference(std::string_view reference,
                                                      std::string_view caller);

}  // namespace BrumelGameEngine
