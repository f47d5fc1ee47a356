// Textures, sprites and materials read from the packaged data folder.

#include <gtest/gtest.h>

#include <string>

#include "RenderTest.h"
#include "engine/core/Asset.h"
#include "engine/core/DataError.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::tests {
namespace {

using RenderAssets = RenderTest;

// Loads textures, sprites and materials by name through the asset library and compares them with
// the files in the test data folder. Good files are checked field by field. For broken ones a test
// first swaps in a packaged folder written on the spot, then searches the text of the raised error
// for the file, field and problem. Loading goes through one shared library, so equal references
// show that an asset is shared, and the last tests cover built-in assets and clones.
template <typename T>
AssetRef<T> load(std::string_view name) {
    return AssetLibrary::instance().load<T>(name);
}

// The text of the error that loading `name` raises, or "" when it loads.
template <typename T>
std::string loadError(std::string_view name) {
    // Catching std::exception takes in every error type derived from it. The text is copied into
    // the returned string because the exception ends with the handler.
    try {
        load<T>(name);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(RenderAssets, TexturesKeepTheImageTopRowFirstWithItsSettings) {
    const auto texture = load<Texture>("Checker");
    ASSERT_EQ(texture->width, 4);
    ASSERT_EQ(texture->height, 2);
    // Four columns by two rows with four values a pixel make 32 entries.
    ASSERT_EQ(texture->pixels.size(), 4u * 2u * 4u);
    EXPECT_EQ(texture->pixel(0, 0), (Color{1, 0, 0, 1}));  // top-left
    EXPECT_EQ(texture->pixel(2, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(texture->pixel(3, 1), Color::clear());  // bottom-right
    // textures/ repeat by default; the settings file turned filtering off.
    EXPECT_TRUE(texture->repeat);
    EXPECT_FALSE(texture->smooth);
    // A sprite's image is a texture too, clamped.
    EXPECT_FALSE(load<Texture>("Coin")->repeat);
}

TEST_F(RenderAssets, SpritesAreTheWholeImageUnlessTheirFileSaysOtherwise) {
    const auto coin = load<Sprite>("Coin");
    // The rect is x, y, width and height in texels, here the full 6 x 3 image.
    EXPECT_EQ(coin->rect, glm::vec4(0, 0, 6, 3));
    EXPECT_EQ(coin->pivot, glm::vec2(0.5f, 0.5f));
    // The sprite refers to the very texture that loading the image by name returns, so no second
    // copy is held.
    EXPECT_EQ(coin->texture, load<Texture>("Coin"));
    EXPECT_EQ(coin->uvRect(), glm::vec4(0, 0, 1, 1));

    const auto faces = load<Sprite>("Faces");
    // Four texels make 2 world units, so this sprite has 2 texels per unit. Its rect starts
    // halfway across the image, hence u runs from 0.5 to 1.
    EXPECT_EQ(faces->rect, glm::vec4(4, 0, 4, 4));
    EXPECT_EQ(faces->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(faces->worldSize(), glm::vec2(2, 2));
    EXPECT_EQ(faces->uvRect(), glm::vec4(0.5f, 0.0f, 1.0f, 1.0f));

    // Cut from the checker's top row: texels 1 and 2, the upper half in v.
    const auto cut = load<Sprite>("Cut");
    EXPECT_EQ(cut->texture, load<Texture>("Checker"));
    // The uv rect is minimum u and v, then maximum u and v. Texels 1 and 2 of four cover 1/4 to
    // 3/4. Pixel rows count down from the top but v counts up, so the top one of two rows is v 0.5
    // to 1.
    EXPECT_EQ(cut->uvRect(), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(RenderAssets, BrokenSpriteFilesNameTheFileAndField) {
    // This replaces the packaged folder for the rest of the test, so the usual render data can no
    // longer be loaded by name.
    usePackagedFiles({
        {"sprites/Sheet.sprite.json", R"({ "rect": [4, 0, 4, 3] })"},
        {"sprites/Sheet2.sprite.json", R"({ "pixelsPerUnit": 0 })"},
        {"sprites/Typo.sprite.json", R"({ "texture": "texture:White", "pivott": [0, 0] })"},
        {"sprites/Junk.png", "not an image"},
    });
    // Two good 6 x 3 images whose settings are what is broken.
    const auto coin = std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "render/sprites/Coin.png";
    // The copy must follow usePackagedFiles, which creates the sprites folder; copy_file does not
    // make directories.
    std::filesystem::copy_file(coin, dataDir / "packaged/sprites/Sheet.png");
    std::filesystem::copy_file(coin, dataDir / "packaged/sprites/Sheet2.png");

    // The rect starts at x = 4 and is 4 wide, so it ends at 8, past the 6 texels of the image.
    const std::string rect = loadError<Sprite>("Sheet");
    EXPECT_NE(rect.find("Sheet.sprite.json"), std::string::npos) << rect;
    EXPECT_NE(rect.find("field 'rect'"), std::string::npos) << rect;
    EXPECT_NE(rect.find("6 x 3 image"), std::string::npos) << rect;
    const std::string ppu = loadError<Sprite>("Sheet2");
    EXPECT_NE(ppu.find("field 'pixelsPerUnit'"), std::string::npos) << ppu;
    // A misspelt key has to be an error that quotes it; if it were ignored, the sprite would load
    // with the default pivot.
    const std::string typo = loadError<Sprite>("Typo");
    EXPECT_NE(typo.find("Typo.sprite.json"), std::string::npos) << typo;
    EXPECT_NE(typo.find("pivott"), std::string::npos) << typo;
    // A file that exists but does not decode and a file that is absent must give different
    // messages.
    const std::string junk = loadError<Sprite>("Junk");
    EXPECT_NE(junk.find("Junk.png cannot be read"), std::string::npos) << junk;
    const std::string missing = loadError<Sprite>("Nothing");
    EXPECT_NE(missing.find("Nothing.png does not exist"), std::string::npos) << missing;
}

TEST_F(RenderAssets, MaterialFilesAreReadThroughTheirDescription) {
    const auto red = load<Material>("Red");
    EXPECT_EQ(red->shader, ShaderKind::Lit);
    EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(red->mainTexture, load<Texture>("Checker"));
    // Offset and scale are separate fields, and neither shows up in the material's named floats.
    EXPECT_EQ(red->mainTextureOffset, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(red->mainTextureScale, glm::vec2(2.0f, 2.0f));
    EXPECT_FALSE(red->isBlended());
    EXPECT_FLOAT_EQ(red->getFloat("_Glossiness"), 0.5f);
    // A float counts as present only when it has been set, so a material can be told apart from
    // one that holds the value zero.
    EXPECT_FALSE(red->hasFloat("_Rotation"));

    const auto glass = load<Material>("Glass");
    EXPECT_EQ(glass->shader, ShaderKind::Unlit);
    EXPECT_TRUE(glass->isBlended());
    // An alpha of 128 out of 255 is about 0.502, hence a tolerance and not an exact half.
    EXPECT_NEAR(glass->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(glass->mainTexture, nullptr);
    EXPECT_EQ(glass->mainTextureScale, glm::vec2(1.0f));  // default kept
}

TEST_F(RenderAssets, BrokenMaterialFilesNameTheFileAndField) {
    usePackagedFiles({
        {"materials/BadShader.material.json", R"({ "shader": "Shiny" })"},
        {"materials/BadColor.material.json", R"({ "color": [1, 0] })"},
        {"materials/BadTexture.material.json", R"({ "mainTexture": "texture:Nowhere" })"},
        {"materials/BadFloat.material.json", R"({ "floats": [{ "name": "_A", "value": "x" }] })"},
        {"materials/Twice.material.json",
         R"({ "floats": [{ "name": "_A", "value": 1 }, { "name": "_A", "value": 2 }] })"},
        {"materials/Unknown.material.json", R"({ "colour": [1, 1, 1] })"},
        {"materials/NotJson.material.json", R"({ "color": )"},
    });
    const struct {
        const char* name;
        const char* field;  // empty: none named
        const char* problem;
    } cases[] = {
        {"BadShader", "shader", "Shiny"},
        {"BadColor", "color", ""},
        {"BadTexture", "mainTexture", "Nowhere"},
        {"BadFloat", "floats[0].value", ""},
        {"Twice", "floats[1]", "already set by entry 0"},
        {"Unknown", "", "colour"},
        {"NotJson", "", ""},
    };
    for (const auto& c : cases) {
        const std::string error = loadError<Material>(c.name);
        // Whatever went wrong, the message has to name the material's file.
        EXPECT_NE(error.find(std::string(c.name) + ".material.json"), std::string::npos) << error;
        if (*c.field) {
            // Paths into lists count from zero: floats[1] is the second entry, which clashes with
            // entry 0 in the duplicate case.
            EXPECT_NE(error.find("field '" + std::string(c.field) + "'"), std::string::npos)
                << error;
        }
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    EXPECT_NE(loadError<Material>("Absent").find("Absent.material.json"), std::string::npos);
}

TEST_F(RenderAssets, BuiltInsComeFirstAndStayTheSameObjects) {
    // A black material file takes the name of a built-in. The white result below shows that the
    // built-in wins over the packaged file.
    usePackagedFiles({{"materials/Default.material.json", R"({ "color": [0, 0, 0] })"}});
    const auto material = load<Material>("Default");
    EXPECT_EQ(material, render::defaultMaterial());
    EXPECT_EQ(material->color, Color::white());
    // Clearing the cache must not replace built-ins, since code may compare against or hold on to
    // the default material.
    AssetLibrary::instance().clearCache();
    EXPECT_EQ(load<Material>("Default"), material);

    EXPECT_TRUE(load<Material>("SpriteDefault")->isBlended());
    const auto white = load<Texture>("White");
    // Reading pixel (3, 3) needs a texture of at least 4 x 4.
    EXPECT_EQ(white->pixel(3, 3), Color::white());
    EXPECT_EQ(load<Sprite>("White")->texture, white);
    EXPECT_EQ(load<Sprite>("White")->worldSize(), glm::vec2(1.0f));
}

TEST_F(RenderAssets, MaterialClonesAreIndependentCopies) {
    const auto red = load<Material>("Red");
    const auto copy = red->clone();
    // Every change is made to the clone, and the original is then read back to show that neither
    // its fields nor its named floats moved.
    copy->mainTextureOffset = {0.5f, 0.5f};
    copy->setFloat("_Glossiness", 0.9f);
    copy->setFloat("_Rotation", 10.0f);
    EXPECT_EQ(copy->assetName(), "Red (Instance)");
    EXPECT_EQ(red->mainTextureOffset, glm::vec2(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(red->getFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(red->hasFloat("_Rotation"));
    EXPECT_EQ(copy->mainTexture, red->mainTexture);  // the image itself is shared
}

}  // namespace
}  // namespace engine::tests
