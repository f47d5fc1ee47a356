// Cameras: the conversions between world, viewport and screen points, rays, the matrices for
// drawing, and finding the main camera.

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

constexpr float kTolerance = 1e-3f;

class CameraTest : public EngineTest {
protected:
    // Screen's size is static state that outlives a test, and one test below changes it. Resetting
    // before and after keeps the 540 x 960 that the expected pixel values rely on.
    CameraTest() {
        Screen::reset();
        world().createScene("Main");
    }
    ~CameraTest() override { Screen::reset(); }

    // The camera belongs to its new object, so tests remove it by destroying camera.sceneObject().
    // Angles are in degrees.
    Camera& cameraAt(glm::vec3 position, glm::vec3 euler, const char* name = "Camera") {
        SceneObject& o = createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
};

// A mismatch is reported at the line inside this helper, so `what` and the caller's SCOPED_TRACE
// are what identify the failing check. It does not stop the test.
void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_TRUE(approxEqual(actual, expected, kTolerance))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// `rect` is x, y, width and height as fractions of the screen.
struct CameraSetup {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec4 rect;
};

// Both rectangles are offset and smaller than the screen, so a conversion that forgets the offset
// or the scale gives a wrong answer. Both also lie wholly on the screen, so no cutting takes part
// in the sums.
const CameraSetup kSetups[] = {
    {"perspective", false, {1.0f, 2.0f, -10.0f}, {10.0f, 20.0f, 0.0f}, {0.1f, 0.2f, 0.5f, 0.6f}},
    {"orthographic", true, {0.0f, 5.0f, -3.0f}, {30.0f, 0.0f, 5.0f}, {0.25f, 0.0f, 0.5f, 0.5f}},
};

TEST_F(CameraTest, WorldViewportAndScreenPointsConvertBothWaysInAPartialViewport) {
    const glm::vec3 points[] = {
        {0.0f, 0.0f, 0.0f},  {3.0f, -1.0f, 4.0f}, {-6.0f, 4.0f, 20.0f},
        {1.0f, 2.0f, -9.0f}, {40.0f, 0.0f, 2.0f},  // well outside the view
    };
    for (const CameraSetup& setup : kSetups) {
        SCOPED_TRACE(setup.name);
        Camera& camera = cameraAt(setup.position, setup.euler);
        camera.orthographic = setup.orthographic;
        camera.orthographicSize = 4.0f;
        camera.rect = setup.rect;
        // Taken after the fields are set, because the projection depends on them.
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();

        for (const glm::vec3& p : points) {
            SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
            // These two results are the reference for the round trips below: each is converted
            // into the other and then back to the world point it came from.
            const glm::vec3 viewport = camera.worldToViewportPoint(p);
            const glm::vec3 screen = camera.worldToScreenPoint(p);
            expectNear(camera.viewportToScreenPoint(viewport), screen, "viewport to screen");
            expectNear(camera.screenToViewportPoint(screen), viewport, "screen to viewport");
            expectNear(camera.viewportToWorldPoint(viewport), p, "viewport to world");
            expectNear(camera.screenToWorldPoint(screen), p, "screen to world");

            // The drawing matrices put the point at the same place of the rectangle.
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            // After the division by w the visible range is -1..1, while viewport points use 0..1,
            // so -1 maps to 0, 0 to 0.5 and 1 to 1.
            EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, viewport.x, kTolerance);
            EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, viewport.y, kTolerance);
            // z is the distance along the camera's forward direction.
            EXPECT_NEAR(viewport.z, glm::dot(p - setup.position, camera.transform().forward()),
                        kTolerance);
        }

        // The middle of the view is the middle of the camera's pixel rectangle.
        const glm::vec3 ahead = setup.position + camera.transform().forward() * 7.0f;
        // For the perspective setup the centre is (0.1 + 0.25) * 540 = 189 and (0.2 + 0.3) * 960 =
        // 480. The depth of 7 passes through to z unchanged.
        const glm::vec4 r = setup.rect;
        expectNear(
            camera.worldToScreenPoint(ahead),
            {(r.x + r.z * 0.5f) * Screen::width(), (r.y + r.w * 0.5f) * Screen::height(), 7.0f},
            "centre");
        // Removed at once, so the next setup runs without this camera in the scene.
        destroyImmediate(camera.sceneObject());
    }
}

TEST_F(CameraTest, TheViewportEdgesAreTheEdgesOfTheView) {
    // On the 540 x 960 portrait screen the aspect is 0.5625. An unrotated camera looks along +Z
    // with +X to the right and +Y up.
    const float aspect = 540.0f / 960.0f;
    Camera& camera = cameraAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    camera.fieldOfView = 90.0f;  // the top edge rises one unit per unit of depth
    struct Row {
        bool orthographic;
        glm::vec3 world;
        glm::vec3 viewport;
    };
    // At 90 degrees the half height equals the depth and the half width is depth * 0.5625. At
    // depth 6 that is 3.375, so x = 1.6875 lies halfway to the right edge, at 0.75. The
    // orthographic rows rely on the default half height of 5, and their depth does not affect x or
    // y.
    const Row rows[] = {
        {false, {0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 2.0f}},
        {false, {-2.0f * aspect, -2.0f, 2.0f}, {0.0f, 0.0f, 2.0f}},
        {false, {3.0f * aspect, 0.0f, 6.0f}, {0.75f, 0.5f, 6.0f}},
        {true, {0.0f, 5.0f, 1.0f}, {0.5f, 1.0f, 1.0f}},
        {true, {5.0f * aspect, -5.0f, 30.0f}, {1.0f, 0.0f, 30.0f}},
    };
    for (const Row& row : rows) {
        camera.orthographic = row.orthographic;
        SCOPED_TRACE(::testing::Message() << (row.orthographic ? "ortho " : "persp ") << row.world.x
                                          << ", " << row.world.y);
        expectNear(camera.worldToViewportPoint(row.world), row.viewport, "viewport");
    }

    // Turned 90 degrees about Y, the camera looks along +X.
    camera.orthographic = false;
    // The loop ended in orthographic mode, hence the switch back to perspective before turning.
    // The camera's right now points along -Z, so at depth 5 the right edge lies at z = -5 * 0.5625
    // = -2.8125.
    camera.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    expectNear(camera.worldToViewportPoint({5.0f, 0.0f, 0.0f}), {0.5f, 0.5f, 5.0f}, "turned");
    expectNear(camera.worldToViewportPoint({5.0f, 0.0f, -5.0f * aspect}), {1.0f, 0.5f, 5.0f},
               "turned, right edge");
}

// Projects an object to the screen, sends a ray back through that pixel and measures how far the
// ray misses the object, for both projections.
TEST_F(CameraTest, AScreenPointsRayPassesThroughTheObjectUnderIt) {
    for (const CameraSetup& setup : kSetups) {
        SCOPED_TRACE(setup.name);
        Camera& camera = cameraAt(setup.position, setup.euler);
        camera.orthographic = setup.orthographic;
        camera.rect = setup.rect;
        SceneObject& target = createObject("Target");
        target.transform().setPosition({2.0f, 1.0f, 6.0f});

        const glm::vec3 screen = camera.worldToScreenPoint(target.transform().position());
        // The z passed in is 0, not the object's depth: the pixel alone must decide the ray.
        const Ray ray = camera.screenPointToRay({screen.x, screen.y, 0.0f});
        // The unit length matters below, where a dot product with the direction is used as a
        // distance.
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toTarget = target.transform().position() - ray.origin;
        const float along = glm::dot(toTarget, ray.direction);
        // The distance check that follows measures to the infinite line, so on its own it would
        // also accept an object behind the ray's origin.
        EXPECT_GT(along, 0.0f) << "the object lies ahead on the ray";
        // Taking away the part along the ray leaves the perpendicular offset, which is the miss
        // distance.
        EXPECT_LT(glm::length(toTarget - ray.direction * along), kTolerance);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera.worldToViewportPoint(ray.origin).z, camera.nearClipPlane, kTolerance);
        // Orthographic rays are parallel to the view direction; only their origin changes with the
        // pixel. Perspective rays spread out, so this does not hold for them.
        if (setup.orthographic)
            expectNear(ray.direction, camera.transform().forward(), "orthographic direction");

        destroyImmediate(target);
        destroyImmediate(camera.sceneObject());
    }
}

// The rectangle starts at (0.5, 0.75) and asks for a full screen of width and height. Cut at the
// screen's edge, 0.5 * 540 = 270 and 0.25 * 960 = 240 pixels remain, an aspect of 1.125.
TEST_F(CameraTest, ThePixelRectangleIsCutToTheScreenAndGivesTheAspect) {
    Camera& camera = cameraAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    camera.rect = {0.5f, 0.75f, 1.0f, 1.0f};
    const glm::vec4 pixels = camera.pixelRect();
    EXPECT_FLOAT_EQ(pixels.x, 270.0f);
    EXPECT_FLOAT_EQ(pixels.y, 720.0f);
    EXPECT_FLOAT_EQ(pixels.z, 270.0f);
    EXPECT_FLOAT_EQ(pixels.w, 240.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 270.0f / 240.0f);

    camera.setAspect(0.75f);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
    // Zero drops the fixed aspect, and the value follows the pixel rectangle again. The 0.5625
    // expected further down depends on this.
    camera.setAspect(0.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 270.0f / 240.0f);

    // The window's size changes the rectangle and the mapping.
    Screen::setSize(1080, 1920);
    // The doubled window has the same aspect as the default one, 1080 / 1920 = 0.5625, so it is
    // the corner's pixel position that proves the new size is in use.
    camera.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
    const glm::vec3 corner = camera.viewportToScreenPoint({1.0f, 1.0f, 3.0f});
    EXPECT_FLOAT_EQ(corner.x, 1080.0f);
    EXPECT_FLOAT_EQ(corner.y, 1920.0f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created before the tagged cameras, so returning simply the first camera would fail.
    Camera& untagged = cameraAt({}, {}, "Untagged");
    SceneObject& firstObject = createObject("First");
    firstObject.setTag("MainCamera");
    Camera& first = firstObject.addComponent<Camera>();
    SceneObject& secondObject = createObject("Second");
    secondObject.setTag("MainCamera");
    Camera& second = secondObject.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.setEnabled(true);  // enabled again, it now comes after the second
    EXPECT_EQ(Camera::main(), &second);
    // Deactivating the object takes its camera out of the choice although the component itself is
    // still enabled.
    secondObject.setActive(false);
    EXPECT_EQ(Camera::main(), &first);
    // A frame has to run before the result is checked, unlike with destroyImmediate. Then `first`
    // is gone and `second` is still inactive, which leaves only the untagged camera in the list.
    destroy(firstObject);
    frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), &untagged);
}

// Lower depths are drawn first. A and C tie at 1 and keep the order in which they were enabled,
// which gives B, D, A, C.
TEST_F(CameraTest, CamerasDrawInDepthOrderWithTiesInEnableOrder) {
    Camera& a = cameraAt({}, {}, "A");
    Camera& b = cameraAt({}, {}, "B");
    Camera& c = cameraAt({}, {}, "C");
    Camera& d = cameraAt({}, {}, "D");
    a.depth = 1.0f;
    b.depth = -2147483648.0f;  // a background camera
    c.depth = 1.0f;
    d.depth = 0.0f;
    std::vector<Camera*> order;
    Camera::camerasInDrawOrder(order);
    EXPECT_EQ(order, (std::vector<Camera*>{&b, &d, &a, &c}));
}

TEST_F(CameraTest, SettingsComeFromSceneFiles) {
    // The JSON gives every setting that is compared below, with `rect` as x, y, width and height.
    world().addLoadedScene(SceneLoader::loadText(R"({ "objects": [
        { "name": "Background", "components": [
            { "type": "engine::Camera", "fieldOfView": 50, "orthographic": true,
              "orthographicSize": 640, "rect": [0, 0.1, 1, 0.8], "depth": -100,
              "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1], "cullingMask": 0,
              "aspect": 0.75, "nearClipPlane": 1, "farClipPlane": 50 } ] } ] })",
                                                 "camera.scene.json", "Cameras"));
    SceneObject* object = world().findObject("Background");
    // Asserted, not just expected, because the lines after it use the pointer; the same goes for
    // the camera.
    ASSERT_NE(object, nullptr);
    const Camera* camera = object->getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 640.0f);
    EXPECT_FLOAT_EQ(camera->rect.y, 0.1f);
    // glm names the fourth component w; here it is the rectangle's height.
    EXPECT_FLOAT_EQ(camera->rect.w, 0.8f);
    EXPECT_FLOAT_EQ(camera->depth, -100.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, Color::black());
    EXPECT_EQ(camera->cullingMask, 0u);
    // The rectangle alone would give 540 / (0.8 * 960) = 0.703, so 0.75 can come only from the
    // file's "aspect".
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 1.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 50.0f);
    // Confirms that loading logged no error besides giving the right values.
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
