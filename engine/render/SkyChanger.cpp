/*
 * Switches the sky by putting one of the listed materials into the settings in force. Direct and
 * random choice both end in setSky(), which checks the index before it writes anything, so a
 * refused call leaves the sky, its rotation and currentIndex_ as they were.
 */
#include "engine/render/SkyChanger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

void SkyChanger::describe(TypeInfo<SkyChanger>& t) {
    t.field("skyMaterials", &SkyChanger::skyMaterials)
        .field("currentIndex", &SkyChanger::currentIndex_, Usage::Runtime)
        .method("SetSky", &SkyChanger::setSky)
        .method("ChooseRandomSky", &SkyChanger::chooseRandomSky);
}

bool SkyChanger::setSky(int index) {
    const int count = static_cast<int>(skyMaterials.size());
    // The range tests come first, so the list is subscripted only with a valid index: with 2
    // entries, -1 and 2 are refused without a read.
    if (index < 0 || index >= count || !skyMaterials[static_cast<std::size_t>(index)]) {
        logError("SkyChanger on " + sceneObject().name() + ": no sky material at index " +
                 std::to_string(index) + " (it holds " + std::to_string(count) + ")");
        return false;
    }
    const AssetRef<Material>& sky = skyMaterials[static_cast<std::size_t>(index)];
    RenderSettings::currentOrCreate().skybox = sky;
    sky->setFloat("_Rotation", 0.0f);
    currentIndex_ = index;
    return true;
}

int SkyChanger::chooseRandomSky() {
    if (skyMaterials.empty()) {
        logError("SkyChanger on " + sceneObject().name() + " holds no sky material");
        return -1;
    }
    // An empty entry can be drawn too; setSky() then refuses it and the result is -1.
    const int index = Random::range(0, static_cast<int>(skyMaterials.size()));
    return setSky(index) ? index : -1;
}

}  // namespace engine::render
