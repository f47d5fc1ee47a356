#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace engine::render {

// Holds a choice of sky materials and makes one of them the scene's sky
// (RenderSettings::skybox, the settings made if the scene has none). The chosen sky starts
// unturned: its "_Rotation" is set to 0.
//
// File fields: "skyMaterials" (["material:Sky_Day", "material:Sky_Dusk"]).
class SkyChanger : public Behaviour {
    ENGINE_TYPE("engine::render::SkyChanger", engine::Behaviour)
public:
    static void describe(TypeInfo<SkyChanger>& t);

    std::vector<AssetRef<Material>> skyMaterials;

    // Makes sky `index` current. An index out of range or an empty entry logs an error and
    // changes nothing (returns false).
    bool setSky(int index);
    // Chooses a sky uniformly with the engine's shared generator (one draw of
    // Random::range(0, count)) and makes it current. Returns its index, or -1 (with an error
    // logged, no draw) when the list is empty.
    int chooseRandomSky();
    // The index last made current by this changer, -1 before.
    int currentIndex() const { return currentIndex_; }

private:
    int currentIndex_ = -1;
};

}  // namespace engine::render
