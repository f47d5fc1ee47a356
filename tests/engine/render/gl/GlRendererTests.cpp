// The OpenGL back end, drawn offscreen and read back: cameras and their viewports, clears and
// culling masks, mesh materials (colour, texture offset and scale, lighting, blending), the
// sky, sprites, world canvases, the post-processing grade, uploads that follow revisions, the
// renderer's place in the frame, and shader errors.

#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTest.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlPostTarget.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTestWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tests {
namespace {

using render::gl::GlRenderer;

// Draws small scenes straight through GlRenderer and checks single pixels of the picture read
// back. A typical test builds a camera and some objects, calls draw(), and uses pixelOf() to find
// where a world point landed; it then changes one setting and draws again, so the difference
// belongs to that setting. Counters for cameras, draws and uploads confirm what pixels alone
// cannot show. The renderer stays outside the world's systems except in the test of frame order,
// and two tests exercise the post target and the shader program directly.
constexpr int kWidth = 64;
// The size must fit inside the shared 540 x 960 window, because pictures are read from its
// bottom-left corner.
constexpr int kHeight = 96;

// A square of `size` metres in the XY plane facing -Z, wound clockwise from the front, its
// texture upright for a camera looking along +Z.
std::shared_ptr<Mesh> quadMesh(float size = 1.0f) {
    auto mesh = std::make_shared<Mesh>();
    // Half the size on either side of the origin: size 1 spans -0.5 to 0.5, so a quad placed at x
    // = 0.6 covers 0.1 to 1.1.
    const float h = size * 0.5f;
    mesh->positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    // Bounds are worked out from the positions, so this has to follow them.
    mesh->recalculateBounds();
    return mesh;
}

// The pointer is shared with the mesh renderer, so a test can keep it and change the material
// between two draws.
std::shared_ptr<Material> material(ShaderKind shader, Color color) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    return m;
}

// Columns of solid colours, left to right; nearest filtering so each texel stays exact.
std::shared_ptr<Texture> stripes(std::initializer_list<std::array<std::uint8_t, 3>> columns,
                                 bool repeat = true) {
    auto t = std::make_shared<Texture>();
    // One texel per colour in a single row, four bytes each with full alpha. With two columns, u
    // below 0.5 gives the first colour and u above it the second.
    t->width = int(columns.size());
    t->height = 1;
    for (const auto& c : columns)
        t->pixels.insert(t->pixels.end(), {c[0], c[1], c[2], 255});
    // Wrapping lets an offset push u past 1 and come back in from the left.
    t->repeat = repeat;
    t->smooth = false;
    return t;
}

class GlRendererTest : public RenderTest {
protected:
    static void SetUpTestSuite() { GlTestWindow::open(); }

    void SetUp() override {
        GlTestWindow::require();
        Screen::setSize(kWidth, kHeight);
        // A new renderer for each test starts the upload counters afresh, so tests can compare
        // them with exact numbers. Its destruction in TearDown happens while the shared window is
        // still open.
        renderer = std::make_unique<GlRenderer>();
    }
    void TearDown() override {
        renderer.reset();
        Screen::reset();
    }

    // The picture is returned by value, so one drawn earlier stays readable after later draws.
    Picture draw() {
        renderer->drawFrame({kWidth, kHeight});
        return GlTestWindow::read({kWidth, kHeight});
    }

    // A camera at the origin looking along +Z that clears to `background`.
    Camera& camera(Color background = {0, 0, 1, 1}, const char* name = "Camera") {
        SceneObject& o = createObject(name);
        Camera& c = o.addComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = background;
        c.fieldOfView = 60.0f;
        return c;
    }

    // The default mesh argument is evaluated per call, so quads made without a mesh do not share
    // one. An unrotated quad faces -Z, towards the camera at the origin.
    MeshRenderer& meshAt(glm::vec3 position, std::shared_ptr<Material> m,
                         std::shared_ptr<Mesh> mesh = quadMesh()) {
        SceneObject& o = createObject("Mesh");
        o.transform().setPosition(position);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.setSharedMaterial(std::move(m));
        return r;
    }

    static std::span<const std::uint8_t, 4> pixelOf(const Picture& p, const Camera& c,
                                                    glm::vec3 world) {
        // The returned span is a view into the picture. Passing a temporary such as draw() works
        // only while the pixel is used within the same expression; to keep the span, keep the
        // picture in a variable first.
        const glm::vec3 s = c.worldToScreenPoint(world);
        return p.at(int(std::floor(s.x)), int(std::floor(s.y)));
    }

    ::testing::AssertionResult errorContains(std::string_view part) const {
        // Searches the error lines logged so far for the part as plain text, so the wording around
        // it may change.
        for (const std::string& line : log.errors())
            if (line.find(part) != std::string::npos)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no error line holds \"" << part << "\"";
    }

    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlRendererTest, CamerasClearOnlyTheirRectangleInDepthOrder) {
    Camera& right = camera({1, 0, 0, 1}, "Right");
    // In a 64-pixel-wide picture this rectangle covers columns 32 to 63, so column 5 belongs to
    // the other camera and column 60 to both.
    right.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    right.depth = 1.0f;
    Camera& whole = camera({0, 1, 0, 1}, "Whole");
    whole.depth = 0.0f;  // enabled later but drawn first

    Picture p = draw();
    EXPECT_TRUE(colorNear(p.at(5, 50), {0, 255, 0}));
    EXPECT_TRUE(colorNear(p.at(60, 50), {255, 0, 0}));
    EXPECT_EQ(renderer->lastFrame().cameras, 2);

    whole.depth = 2.0f;
    p = draw();
    EXPECT_TRUE(colorNear(p.at(60, 50), {0, 255, 0})) << "the deeper camera now draws last";

    right.setEnabled(false);
    // Now columns 0 to 31 are covered. The draw before left green at column 60, so black there
    // shows that the uncovered part is cleared and does not keep the old frame.
    whole.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    p = draw();
    EXPECT_TRUE(colorNear(p.at(60, 50), {0, 0, 0})) << "no camera covers it: black";
}

TEST_F(GlRendererTest, AnUnlitMeshShowsItsColourWhereTheCameraProjectsIt) {
    Camera& c = camera();
    // A place off both axes, so a mirrored or shifted projection would miss the quad. The quad
    // spans x from 0.1 to 1.1; the second sample at x = -0.6 lies well to its left.
    const glm::vec3 place{0.6f, -0.4f, 4.0f};
    meshAt(place, material(ShaderKind::Unlit, {1.0f, 0.5f, 0.25f, 1.0f}));
    const Picture p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, place), {255, 128, 64}));
    EXPECT_TRUE(colorNear(pixelOf(p, c, place + glm::vec3(-1.2f, 0, 0)), {0, 0, 255}))
        << "beside the quad the background shows";
    EXPECT_EQ(renderer->lastFrame().meshDraws, 1);
}

TEST_F(GlRendererTest, BackFacesAreCulledUnlessTheMaterialIsDoubleSided) {
    Camera& c = camera();
    auto m = material(ShaderKind::Unlit, {1, 1, 1, 1});
    MeshRenderer& r = meshAt({0, 0, 4}, m);
    r.sceneObject().transform().setEulerAngles({0, 180, 0});  // turned away from the camera
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, {0, 0, 4}), {0, 0, 255}));
    // The same turned quad is drawn again with only this flag changed, which shows that culling
    // alone had hidden it.
    m->doubleSided = true;
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, {0, 0, 4}), {255, 255, 255}));
}

TEST_F(GlRendererTest, ObjectsOffTheCullingMaskAreNotDrawn) {
    Camera& c = camera();
    MeshRenderer& r = meshAt({0, 0, 4}, material(ShaderKind::Unlit, {1, 1, 1, 1}));
    r.sceneObject().setLayer(3);
    // The mask first shows every layer except 3, then layer 3 alone, so both a cleared and a set
    // bit are tested on the same object.
    c.cullingMask = ~(1u << 3);
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, {0, 0, 4}), {0, 0, 255}));
    c.cullingMask = 1u << 3;
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, {0, 0, 4}), {255, 255, 255}));
}

TEST_F(GlRendererTest, LitMeshesGetAmbientPlusTheDirectionalLightByTheirFacing) {
    Camera& c = camera();
    RenderSettings& settings = createObject("Settings").addComponent<RenderSettings>();
    settings.ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
    SceneObject& lightObject = createObject("Sun");
    Light& light = lightObject.addComponent<Light>();
    // Green and blue are half of red, so the light's colour can be told apart from its intensity
    // in the result.
    light.color = {1.0f, 0.5f, 0.5f, 1.0f};
    light.intensity = 0.5f;
    meshAt({0, 0, 4}, material(ShaderKind::Lit, {1, 1, 1, 1}));

    struct Case {
        glm::vec3 lightEuler;
        std::array<int, 3> expected;
    };
    // The quad faces -Z: a light travelling along +Z hits it square on; one turned 60
    // degrees gives half; one travelling along -Z lights only its back.
    const Case cases[] = {
        {{0, 0, 0}, {179, 115, 115}},  // 0.2 + 0.5 * (1, 0.5, 0.5)
        {{0, 60, 0}, {115, 83, 83}},   // 0.2 + 0.25 * (1, 0.5, 0.5)
        {{0, 180, 0}, {51, 51, 51}},   // ambient only
    };
    // Expected bytes are the sums times 255: 0.7 gives 179, 0.45 gives 115, 0.325 gives 83 and 0.2
    // gives 51. In the last case the light comes from behind and must add nothing; a negative
    // share would push the result below the ambient 51.
    for (const Case& k : cases) {
        lightObject.transform().setEulerAngles(k.lightEuler);
        EXPECT_TRUE(colorNear(pixelOf(draw(), c, {0, 0, 4}), k.expected))
            << "light turned " << k.lightEuler.y;
    }
}

TEST_F(GlRendererTest, TextureOffsetAndScaleMoveTheImageAndRevisionsUploadAgain) {
    Camera& c = camera();
    auto m = material(ShaderKind::Unlit, {1, 1, 1, 1});
    auto image = stripes({{255, 0, 0}, {0, 255, 0}});
    m->mainTexture = image;
    meshAt({0, 0, 2}, m);
    // On a quad one metre wide these points have u = 0.25 and u = 0.75, the middles of the red and
    // the green texel.
    const glm::vec3 leftQuarter{-0.25f, 0, 2}, rightQuarter{0.25f, 0, 2};

    Picture p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, leftQuarter), {255, 0, 0}));
    EXPECT_TRUE(colorNear(pixelOf(p, c, rightQuarter), {0, 255, 0}));

    // u = 0.25 becomes 0.75, which is green; u = 0.75 becomes 1.25 and wraps to 0.25, which is
    // red.
    m->mainTextureOffset = {0.5f, 0.0f};  // half a width: the halves swap
    p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, leftQuarter), {0, 255, 0}));
    EXPECT_TRUE(colorNear(pixelOf(p, c, rightQuarter), {255, 0, 0}));

    m->mainTextureOffset = {0.0f, 0.0f};
    // u = 0.75 becomes 0.375, still inside the red texel.
    m->mainTextureScale = {0.5f, 1.0f};  // the red half stretched over the quad
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, rightQuarter), {255, 0, 0}));

    m->mainTextureScale = {1.0f, 1.0f};
    image->pixels[0] = 0;
    image->pixels[2] = 255;  // red becomes blue, unseen until the revision says so
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, leftQuarter), {255, 0, 0}));
    ++image->revision;
    EXPECT_TRUE(colorNear(pixelOf(draw(), c, leftQuarter), {0, 0, 255}));
    // One upload for the first draw and one after the revision rose. Moving the offset or scale
    // did not upload, nor did editing the bytes in place.
    EXPECT_EQ(renderer->textures().uploadCount(), 2u);
}

TEST_F(GlRendererTest, TransparentMeshesBlendOverOpaqueOnesWhateverTheirDistance) {
    // The background is black so that a wrong order shows: half-transparent white over black alone
    // would be (128, 128, 128), while over the red quad it is (255, 128, 128).
    Camera& c = camera({0, 0, 0, 1});
    auto glass = material(ShaderKind::Unlit, {1, 1, 1, 0.5f});
    glass->transparent = true;
    meshAt({0, 0, 3}, glass);  // nearer than the opaque quad behind it
    meshAt({0, 0, 5}, material(ShaderKind::Unlit, {1, 0, 0, 1}), quadMesh(4.0f));
    const Picture p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, {0, 0, 3}), {255, 128, 128}));
    // The line of sight to this point passes the glass's distance at (0.9, 0.9), outside its half
    // width of 0.5, so it meets plain red.
    EXPECT_TRUE(colorNear(pixelOf(p, c, {1.5f, 1.5f, 5}), {255, 0, 0}));
}

TEST_F(GlRendererTest, TheSkyFollowsItsTextureOffsetAndRotation) {
    Camera& c = camera();
    c.clearFlags = CameraClearFlags::Skybox;
    RenderSettings& settings = createObject("Settings").addComponent<RenderSettings>();
    auto sky = material(ShaderKind::Sky, {1, 1, 1, 1});
    // Three columns: a third of a turn each, the middle one straight ahead along +Z.
    sky->mainTexture = stripes({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    settings.skybox = sky;

    struct Case {
        const char* what;
        glm::vec2 offset;
        float rotation;
        std::array<int, 3> ahead;
    };
    // Straight ahead is u = 0.5, in the green column. An offset of a third moves it to about 0.83,
    // blue; a rotation of 120 degrees moves it the other way to about 0.17, red.
    const Case cases[] = {
        {"plain", {0, 0}, 0, {0, 255, 0}},
        {"offset by a third", {1.0f / 3.0f, 0}, 0, {0, 0, 255}},
        {"turned by a third", {0, 0}, 120, {255, 0, 0}},
    };
    for (const Case& k : cases) {
        sky->mainTextureOffset = k.offset;
        sky->setFloat("_Rotation", k.rotation);
        EXPECT_TRUE(colorNear(draw().at(kWidth / 2, kHeight / 2), k.ahead)) << k.what;
    }
    // The clear flag still asks for a sky here, so this tests the fallback. The last case showed
    // red ahead, so blue can only come from the camera's background.
    settings.skybox = nullptr;
    EXPECT_TRUE(colorNear(draw().at(kWidth / 2, kHeight / 2), {0, 0, 255}))
        << "without a sky the background colour shows";
}

TEST_F(GlRendererTest, SpritesDrawTheirImageTintedByTheRendererColour) {
    Camera& c = camera({0, 0, 0, 1});
    SceneObject& o = createObject("Sprite");
    o.transform().setPosition({0, 0, 3});
    SpriteRenderer& s = o.addComponent<SpriteRenderer>();
    // The tint multiplies the image, and a white image leaves exactly the renderer's colour. The
    // sprite reaches 0.5 m either side of its centre, so the sample at 0.8 m sees the background.
    s.sprite = render::whiteSprite();
    s.color = {0.0f, 1.0f, 0.5f, 1.0f};
    const Picture p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, {0, 0, 3}), {0, 255, 128}));
    EXPECT_TRUE(colorNear(pixelOf(p, c, {0.8f, 0, 3}), {0, 0, 0})) << "one metre wide";
    EXPECT_EQ(renderer->lastFrame().blendedQuads, 1);
}

TEST_F(GlRendererTest, WorldCanvasesAreHiddenByWhatStandsInFrontAndCoverWhatIsBehind) {
    Camera& c = camera({0, 0, 0, 1});
    meshAt({0.6f, 0, 3}, material(ShaderKind::Unlit, {0, 1, 0, 1}));               // in front
    meshAt({0, 0, 8}, material(ShaderKind::Unlit, {0, 0, 1, 1}), quadMesh(6.0f));  // behind

    // A 2 m red panel 5 m ahead: 200 x 200 canvas units at 0.01 m.
    SceneObject& panel = createObject("Panel");
    panel.transform().setPosition({0, 0, 5});
    panel.transform().setLocalScale(glm::vec3(0.01f));
    panel.addComponent<ui::RectTransform>().sizeDelta = {200, 200};
    panel.addComponent<ui::Canvas>().renderMode = ui::CanvasRenderMode::WorldSpace;
    SceneObject& fill = createObject("Fill", &panel.transform());
    auto& rt = fill.addComponent<ui::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the image fill its parent exactly,
    // the whole 200 x 200 units.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    fill.addComponent<ui::Image>().color = {1, 0, 0, 1};

    Picture p = draw();
    // This line of sight crosses the near quad's distance at x = -0.3, left of its edge at 0.1, so
    // nothing stands before the panel.
    EXPECT_TRUE(colorNear(pixelOf(p, c, {-0.5f, 0, 5}), {255, 0, 0})) << "over the far wall";
    EXPECT_TRUE(colorNear(pixelOf(p, c, {0.6f, 0, 3}), {0, 255, 0})) << "behind the near quad";
    // Seen from the camera this point passes the panel's distance at about x = -1.56, beyond its
    // edge at -1, and still hits the far wall.
    EXPECT_TRUE(colorNear(pixelOf(p, c, {-2.5f, 0, 8}), {0, 0, 255})) << "beside the panel";
    EXPECT_GE(renderer->lastFrame().uiBatches, 1);

    // The layer goes on the object that carries the canvas. With the panel masked out, the same
    // pixel looks through to the blue wall behind it.
    panel.setLayer(5);
    c.cullingMask = ~(1u << 5);
    p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, {-0.5f, 0, 5}), {0, 0, 255}))
        << "a camera that does not show the canvas's layer does not draw it";
}

TEST_F(GlRendererTest, APostProcessingVolumeGradesTheWholePicture) {
    camera({1, 0, 0, 1});
    auto& volume = createObject("Post").addComponent<render::PostProcessVolume>();
    // Without saturation red turns into its luma: 0.2126 x 255 is about 54 in all three channels.
    // The vignette is off so that it cannot darken the sample.
    volume.saturation = 0.0f;
    volume.vignetteIntensity = 0.0f;
    Picture p = draw();
    EXPECT_TRUE(renderer->lastFrame().postEffect);
    EXPECT_TRUE(colorNear(p.at(kWidth / 2, kHeight / 2), {54, 54, 54})) << "red's luma";

    volume.vignetteIntensity = 1.0f;
    volume.vignetteStart = 0.0f;
    volume.weight = 0.5f;
    p = draw();
    // The expected value comes from the volume's own grade() on the CPU, so shader and C++ must
    // agree. The coordinate is the centre of the corner pixel, half a pixel in from both edges:
    // about (0.0078, 0.0052).
    const Color expected = volume.grade({1, 0, 0, 1}, {0.5f / kWidth, 0.5f / kHeight});
    EXPECT_TRUE(colorNear(p.at(0, 0),
                          {int(std::lround(expected.r * 255)), int(std::lround(expected.g * 255)),
                           int(std::lround(expected.b * 255))}))
        << "the corner matches the documented grade";

    volume.setEnabled(false);
    EXPECT_TRUE(colorNear(draw().at(0, 0), {255, 0, 0}));
    EXPECT_FALSE(renderer->lastFrame().postEffect);
}

TEST_F(GlRendererTest, APostPictureTheDriverRefusesIsReportedOnceWithItsSize) {
    render::gl::GlPostTarget target;
    const glm::ivec2 tooWide{1 << 20, 8};  // past any driver's largest texture
    EXPECT_FALSE(target.begin(tooWide));
    EXPECT_FALSE(target.begin(tooWide)) << "refused again without asking the driver";
    const auto& errors = log.errors();
    // Other error lines may be present; the one naming this size must appear exactly once after
    // two refused calls.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("1048576 x 8 off-screen picture") !=
                                       std::string::npos;
                            }),
              1)
        << testing::PrintToString(errors);
    // A refusal is remembered for its size only, so an ordinary size must still succeed on the
    // same target.
    EXPECT_TRUE(target.begin({kWidth, kHeight})) << "another size is tried afresh";
    // The context is shared with the other tests. Binding framebuffer 0 returns drawing to the
    // window, and the loop empties OpenGL's error flags, which glGetError hands out one per call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(GlRendererTest, MeshesUploadOnceUntilTheirRevisionChangesAndGoWhenFreed) {
    camera();
    auto mesh = quadMesh();
    MeshRenderer& r = meshAt({0, 0, 4}, material(ShaderKind::Unlit, {1, 1, 1, 1}), mesh);
    draw();
    draw();
    // The second draw finds the mesh unchanged and reuses the buffers.
    EXPECT_EQ(renderer->meshes().uploadCount(), 1u);
    ++mesh->revision;
    draw();
    EXPECT_EQ(renderer->meshes().uploadCount(), 2u);

    // A copy carries the handle along but is a mesh of its own.
    auto copy = std::make_shared<Mesh>(*mesh);
    // The copy has the same handle and revision as the original, so a cache that trusted those
    // alone would take it for uploaded. The third upload shows that it is treated as a new mesh.
    r.mesh = copy;
    draw();
    EXPECT_EQ(renderer->meshes().uploadCount(), 3u);
    EXPECT_EQ(renderer->meshes().liveCount(), 2u);
    // The renderer component now points at the copy, so this releases the last owner of the
    // original. Its buffers count as live until collectUnused() runs; uploadCount() is a running
    // total and does not fall.
    mesh.reset();
    renderer->meshes().collectUnused();
    EXPECT_EQ(renderer->meshes().liveCount(), 1u);
}

TEST_F(GlRendererTest, BrokenMeshesAndTexturesAreSkippedWithAnError) {
    Camera& c = camera();
    auto broken = quadMesh();
    // Four vertices allow indices 0 to 3, so 99 points past the end and the whole mesh is left
    // out.
    broken->indices.back() = 99;
    meshAt({0, 0, 4}, material(ShaderKind::Unlit, {1, 1, 1, 1}), broken);
    auto m = material(ShaderKind::Unlit, {1, 0, 0, 1});
    auto badImage = std::make_shared<Texture>();
    badImage->setAssetName("Torn");
    badImage->width = 4;
    badImage->height = 4;
    // A 4 x 4 image at four bytes a pixel needs 64 bytes. With only 10 the texture is refused, but
    // the mesh is still drawn in its material's red.
    badImage->pixels.resize(10);
    m->mainTexture = badImage;
    meshAt({1, 0, 4}, m);

    const Picture p = draw();
    EXPECT_TRUE(colorNear(pixelOf(p, c, {0, 0, 4}), {0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelOf(p, c, {1, 0, 4}), {255, 0, 0})) << "drawn as if white";
    EXPECT_TRUE(errorContains("index 99"));
    EXPECT_TRUE(errorContains("Texture Torn is 4 x 4 but holds 10 bytes"));
}

// Notes, at its own draw step, how many cameras the renderer had drawn in this frame.
class CamerasDrawnProbe final : public FrameSystem {
public:
    explicit CamerasDrawnProbe(const GlRenderer& renderer) : renderer_(renderer) {}
    // This rank comes after drawing in the frame. A probe that ran first would record the count
    // left from before the current frame.
    int frameOrder() const override { return kSceneLoading; }
    void draw() override { seen.push_back(renderer_.lastFrame().cameras); }

    std::vector<int> seen;

private:
    // Held by reference: the probe is a local of the test and goes before the fixture's renderer
    // does.
    const GlRenderer& renderer_;
};

TEST_F(GlRendererTest, TheRendererDrawsAtTheDrawingRankWhateverTheOrderOfRegistration) {
    camera();
    CamerasDrawnProbe later(*renderer);
    // Registered first but of a later rank: the renderer must still draw before it.
    world().addSystem(later);
    world().addSystem(*renderer);
    loop.setDrawing(true);
    frames(2);
    loop.setDrawing(false);
    // Both systems leave the world before the probe's scope ends.
    world().removeSystem(*renderer);
    world().removeSystem(later);
    EXPECT_EQ(later.seen, (std::vector<int>{1, 1})) << "the frame was drawn before the probe";
}

TEST(GlProgram, AShaderThatDoesNotCompileIsNamedWithItsStageAndTheDriversMessage) {
    // This test has no fixture, so it opens the window itself; compiling a shader needs a current
    // context.
    GlTestWindow::open();
    GlTestWindow::require();
    render::gl::GlProgram program;
    std::string error;
    // The vertex stage is valid, so the failure has to be blamed on the fragment stage.
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment =
        "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(undefinedName); }\n";
    EXPECT_FALSE(program.build("glow", vertex, fragment, error));
    // rfind from position 0 matches only at the start, so this checks the prefix.
    EXPECT_EQ(error.rfind("glow fragment shader: ", 0), 0u) << error;
    EXPECT_NE(error.find("undefinedName"), std::string::npos) << "the driver's line: " << error;
    // OpenGL counts the terminating zero in the length of its log, so a string sized by that
    // length would end in one unless it is trimmed.
    EXPECT_EQ(error.find('\0'), std::string::npos) << "no stray zero from the driver's log";
    EXPECT_NE(error.back(), '\n');
    EXPECT_EQ(program.id(), 0u);
}

}  // namespace
}  // namespace engine::tests
