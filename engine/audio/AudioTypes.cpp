/*
 * Registers the source component and the loaders that turn "clip:NAME" and "audiogroup:NAME" into
 * assets. It has to run before such names are looked up.
 */
#include "engine/audio/AudioTypes.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

std::shared_ptr<Asset> loadClip(const std::string& name) {
    // The name becomes part of a file path, so separators and ".." are refused: "steps" gives
    // sounds/steps.wav, while "../steps" throws.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        throw AssetError("clip name \"" + name + "\" is not a plain name");
    }
    return AudioClip::loadFile(paths::packagedDataPath() / "sounds" / (name + ".wav"));
}

}  // namespace

void registerAudioTypes() {
    registerType<AudioSource>();
    AssetLibrary::instance().registerLoader(std::string(AudioClip::kAssetKind), loadClip);
    AssetLibrary::instance().registerLoader(
        std::string(AudioGroup::kAssetKind), [](const std::string& name) {
            return std::static_pointer_cast<Asset>(AudioGroup::load(name));
        });
}

}  // namespace engine
