/*
 * Resolves a sound named in text to a loaded clip, turning a failed lookup into a log line and
 * null.
 */
#include "framework/sound/ClipReference.h"

#include <string>

#include "engine/core/Log.h"

namespace BrumelGameEngine {

engine::AssetRef<engine::AudioClip> clipFromReference(std::string_view reference,
                                                      std::string_view caller) {
    constexpr std::string_view kPrefix = "clip:";
    std::string_view name = reference;
    // "clip:jump" and "jump" both load "jump"; "clip:" alone leaves an empty name and gives null
    // without an error.
    if (name.starts_with(kPrefix))
        name.remove_prefix(kPrefix.size());
    if (name.empty())
        return nullptr;
    // Only AssetError is handled; other exceptions reach the caller.
    try {
        return engine::AssetLibrary::instance().load<engine::AudioClip>(name);
    } catch (const engine::AssetError& error) {
        engine::logError(std::string(caller) + ": no sound clip \"" + std::string(reference) +
                         "\" (" + error.what() + ")");
        return nullptr;
    }
}

}  // namespace BrumelGameEngine
