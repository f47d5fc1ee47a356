// Render components read from scene files, sprite geometry, lights, and the shipped assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "RenderTest.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine::tests {
namespace {

using RenderComponents = RenderTest;

// Checks that scene text fills in the render components, that sprites get the right geometry, and
// that the shipped assets load. The first test loads a scene and follows each object by name to
// its component, or through the static lists of enabled lights and the current volume. The second
// works out sprite corners, uvs and world bounds by hand from a known sprite. The last points the
// packaged folder at the real assets and loads every matching file it finds by kind and name.
TEST_F(RenderComponents, SceneFilesSetEveryKindOfRenderComponent) {
    loadScene(R"({ "objects": [
        { "name": "Eyes", "components": [
            { "type": "engine::SpriteRenderer", "sprite": "sprite:Faces", "color": "#FF000080",
              "flipX": true, "sortingOrder": 3, "material": "material:Glass" } ] },
        { "name": "Damage", "components": [
            { "type": "engine::WorldText", "text": "-4", "font": "Lato-Bold", "fontSize": 0.8,
              "color": [1, 0.2, 0.2], "alignment": "Left", "verticalAlignment": "Bottom",
              "sortingOrder": 10 } ] },
        { "name": "Sun", "transform": { "rotation": [90, 0, 0] }, "components": [
            { "type": "engine::Light", "lightType": "Directional", "color": [1, 0.9, 0.8],
              "intensity": 1.5 } ] },
        { "name": "Effects", "components": [
            { "type": "engine::render::PostProcessVolume", "weight": 0.5, "saturation": 1.2 } ] }
    ] })");
    // The pointers belong to the loaded scene and stay valid only while its objects live.
    const auto* eyes = world().findObject("Eyes")->getComponent<SpriteRenderer>();
    EXPECT_EQ(eyes->sprite->assetName(), "Faces");
    EXPECT_TRUE(eyes->flipX);
    EXPECT_FALSE(eyes->flipY);
    EXPECT_EQ(eyes->sortingOrder, 3);
    // The address is compared, not the contents: the renderer must draw with the shared library
    // asset named in the file.
    EXPECT_EQ(&eyes->drawMaterial(), AssetLibrary::instance().load<Material>("Glass").get());

    const auto* damage = world().findObject("Damage")->getComponent<WorldText>();
    EXPECT_EQ(damage->text, "-4");
    EXPECT_EQ(damage->font, "Lato-Bold");
    EXPECT_FLOAT_EQ(damage->fontSize, 0.8f);
    EXPECT_EQ(damage->alignment, TextAlignment::Left);
    EXPECT_EQ(damage->verticalAlignment, TextVerticalAlignment::Bottom);
    EXPECT_EQ(damage->sortingOrder, 10);

    // Turned 90 degrees about X, the light shines straight down.
    ASSERT_EQ(Light::enabledLights().size(), 1u);
    const Light* sun = Light::enabledLights()[0];
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);
    // For two unit vectors a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(sun->direction(), glm::vec3(0, -1, 0)), 1.0f, 1e-5f);

    const auto* effects = render::PostProcessVolume::current();
    ASSERT_NE(effects, nullptr);
    EXPECT_FLOAT_EQ(effects->weight, 0.5f);
    EXPECT_FLOAT_EQ(effects->saturation, 1.2f);
}

TEST_F(RenderComponents, SpritesSitOnTheirPivotAndFlipAboutIt) {
    auto& renderer = createObject("Sprite").addComponent<SpriteRenderer>();
    // 4 x 4 texels at 2 per unit, pivot at the bottom centre: 2 x 2 units standing on the origin.
    renderer.sprite = AssetLibrary::instance().load<Sprite>("Faces");
    // Corner 0 is bottom left and corner 2 top right; corner 1 lies directly above corner 0 while
    // the sprite is not flipped.
    glm::vec3 corners[4];
    glm::vec2 uvs[4];
    renderer.localCorners(corners);
    renderer.cornerUvs(uvs);
    // With the pivot halfway across, the 2 unit width runs from -1 to 1; with the pivot at the
    // bottom edge, the height runs from 0 to 2.
    EXPECT_EQ(corners[0], glm::vec3(-1, 0, 0));
    EXPECT_EQ(corners[2], glm::vec3(1, 2, 0));
    // The sprite is the right half of its image, so u starts at 0.5 and not at 0.
    EXPECT_EQ(uvs[0], glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(uvs[2], glm::vec2(1.0f, 1.0f));

    // The flip mirrors y about the pivot and not about the sprite's middle: 0 stays at 0 and 2
    // becomes -2.
    renderer.flipY = true;
    renderer.localCorners(corners);
    EXPECT_EQ(corners[0], glm::vec3(-1, 0, 0));
    EXPECT_EQ(corners[1], glm::vec3(-1, -2, 0)) << "the top now hangs below the pivot";

    renderer.transform().setPosition({0, 0, 5});
    renderer.transform().setLocalScale({3, 1, 1});
    const Bounds b = renderer.worldBounds();
    // The flip is still on, so y runs from -2 to 0. Scaling x by 3 widens -1 to 1 into -3 to 3,
    // and the position moves the flat sprite to z = 5.
    EXPECT_EQ(b.min(), glm::vec3(-3, -2, 5));
    EXPECT_EQ(b.max(), glm::vec3(3, 0, 5));
}

// Every material, sprite and texture the game ships loads.
TEST_F(RenderComponents, TheShippedRenderAssetsAllLoad) {
    // The assets folder is found relative to the test data folder, two levels up.
    const auto assets = std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / ".." / "assets";
    paths::setPackagedDataPath(assets);
    const struct {
        const char* folder;
        const char* suffix;
        const char* kind;
    } kinds[] = {
        {"materials", ".material.json", Material::kAssetKind},
        {"sprites", ".png", Sprite::kAssetKind},
        {"textures", ".png", Texture::kAssetKind},
        {"meshes", ".obj", Mesh::kAssetKind},
    };
    int loaded = 0;
    for (const auto& k : kinds) {
        // A folder that is absent is skipped, because directory_iterator would throw on it.
        if (!std::filesystem::is_directory(assets / k.folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(assets / k.folder)) {
            const std::string file = entry.path().filename().string();
            // The length test comes first so that the subtraction cannot wrap around, and <= also
            // drops a file whose whole name is the suffix. "Red.material.json" has 17 characters
            // and the suffix 14, so the comparison starts at 3 and the asset name is "Red".
            if (file.size() <= std::string(k.suffix).size() ||
                file.compare(file.size() - std::string(k.suffix).size(), std::string::npos,
                             k.suffix) != 0)
                continue;
            const std::string name = file.substr(0, file.size() - std::string(k.suffix).size());
            // Loading by kind string lets one loop cover all four asset types. A failure is
            // recorded and the loop goes on, so one run lists every asset that does not load.
            EXPECT_NO_THROW(AssetLibrary::instance().load(k.kind, name)) << k.kind << ":" << name;
            ++loaded;
        }
    }
    // Without this check, a wrong path would find no files and the test would pass without loading
    // a thing.
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace engine::tests
