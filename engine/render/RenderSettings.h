#pragma once

#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace engine {

// The scene's drawing environment: ambient light, the sky and fog. A scene file puts one on
// any object (usually one called "Render Settings"). With several scenes loaded, the settings
// of the active scene apply, else those enabled last; with none, the defaults below apply
// (RenderSettings::ambientOrDefault and friends).
//
// The sky is a material (normally of the Sky shader, see Material.h): code that moves it
// (texture offset, "_Rotation") changes the material asset itself, so every scene using that
// sky sees it.
//
// File fields: "ambientColor", "skybox" ("material:Sky_Day"), "fog", "fogColor",
// "fogStart", "fogEnd".
class RenderSettings : public Behaviour {
    ENGINE_TYPE("engine::RenderSettings", engine::Behaviour)
public:
    ~RenderSettings() override;
    static void describe(TypeInfo<RenderSettings>& t);

    // Light that reaches every lit surface whatever its direction.
    Color ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    // None: the camera's background colour shows.
    AssetRef<Material> skybox;
    // Linear fog between fogStart and fogEnd metres from the camera; off by default.
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    // The settings in force, or nullptr when no scene has any.
    static RenderSettings* current();
    // The settings in force; when there are none, an object "Render Settings" carrying them
    // is made in the active scene.
    static RenderSettings& currentOrCreate();

    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace engine
