/*
 * Hooks animation into the engine's registries: track kinds, the controller component and a loader
 * that turns a controller's name into a parsed asset.
 */
#include "engine/anim/AnimationTypes.h"

#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerReader.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/anim/TransformTrackKinds.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void registerAnimationTypes() {
    registerTransformTrackKinds();
    // Implemented by the UI module (see TrackKinds); menu controllers fade with them.
    TrackKinds::instance().declare("canvasGroupAlpha", 1);
    TrackKinds::instance().declare("imageColor", 4);
    registerType<AnimationController>();
    AssetLibrary::instance().registerLoader(
        std::string(AnimationControllerAsset::kAssetKind), [](const std::string& name) {
            // The name becomes part of a file path, so one like "ui/menu" or "../menu" throws
            // before a file is opened. "menu" gives animations/menu.anim.json.
            if (name.empty() || name.find('/') != std::string::npos ||
                name.find("..") != std::string::npos) {
                throw AssetError("animation controller name \"" + name + "\" is not a plain name");
            }
            // Looked up on each load, so a change of the data folder applies to later loads.
            const auto file = paths::packagedDataPath() / "animations" / (name + ".anim.json");
            const DataDocument data = readDataFile(file);
            return std::static_pointer_cast<Asset>(readAnimationController(data, file.string()));
        });
}

}  // namespace engine
