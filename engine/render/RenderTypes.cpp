/*
 * Registers the module's component types one after another, then its asset loaders.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyChanger.h"
#include "engine/render/SkyRotator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

// A new component type of this module needs its header included above and its own line here. Types
// declared in the nested render namespace must be qualified, as this function sits in engine
// itself.
void registerRenderTypes() {
    registerType<Camera>();
    registerType<MeshRenderer>();
    registerType<SpriteRenderer>();
    registerType<Light>();
    registerType<RenderSettings>();
    registerType<WorldText>();
    registerType<render::SkyRotator>();
    registerType<render::SkyChanger>();
    registerType<render::PostProcessVolume>();
    render::registerRenderAssetLoaders();
}

}  // namespace engine
