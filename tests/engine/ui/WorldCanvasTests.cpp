// World canvases: layout in their own plane, turning to face their camera, the draw list that
// carries them into the world, and pointer routing that passes them by unless asked.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMask.h"

namespace engine::tests {
namespace {

class WorldCanvas : public UiTest {
protected:
    // A camera 10 m behind the origin, turned 20 degrees to the right, looking along +Z-ish;
    // a runner at (1, 0, 2) turned a quarter to the left, and a health bar 2 m over its feet:
    // 120 x 16 units at 0.01 m a unit, its fill half full from the left.
    WorldCanvas() {
        SceneObject& cam = createObject("Main Camera");
        cam.setTag(std::string(Camera::kMainCameraTag));
        cam.transform().setPosition({0, 1, -10});
        cam.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, 20, 0))));
        camera = &cam.addComponent<Camera>();

        SceneObject& runner = createObject("Runner");
        runner.transform().setPosition({1, 0, 2});
        runner.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, -90, 0))));

        SceneObject& bar = createObject("Bar", &runner.transform());
        bar.transform().setLocalPosition({0, 2, 0});
        bar.transform().setLocalScale(glm::vec3(0.01f));
        bar.addComponent<ui::RectTransform>().sizeDelta = {120, 16};
        canvas = &bar.addComponent<ui::Canvas>();
        canvas->renderMode = ui::CanvasRenderMode::WorldSpace;

        fill = &image("Fill", bar, {0, 0}, {0, 0});
        auto* rt = fill->getComponent<ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        fill->imageType = ui::ImageType::Filled;
        fill->setFillAmount(0.5f);
    }

    const ui::UiDrawList* worldList() {
        for (const ui::UiDrawList& list : ui().drawLists())
            if (list.worldSpace)
                return &list;
        return nullptr;
    }

    // Where a point of the canvas (canvas units) shows on the screen.
    glm::vec2 onScreen(glm::vec2 canvasPoint) {
        const glm::vec3 world = canvas->transform().transformPoint({canvasPoint, 0.0f});
        return glm::vec2(camera->worldToScreenPoint(world));
    }

    Camera* camera = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::Image* fill = nullptr;
};

TEST_F(WorldCanvas, LaysOutInItsOwnPlaneAndFacesItsCamera) {
    const ui::UiDrawList* list = worldList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->vertices.size(), 4u);
    // Half of the 120 x 16 bar from its left edge, in canvas units round the pivot.
    const glm::vec2 expected[4] = {{-60, -8}, {-60, 8}, {0, 8}, {0, -8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list->vertices[i].position.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(list->vertices[i].position.y, expected[i].y, 1e-3f) << i;
    }
    // The list's matrix puts the canvas 2 m over the runner, 1.2 m wide, facing the camera.
    const glm::vec3 centre(list->canvasToWorld * glm::vec4(0, 0, 0, 1));
    EXPECT_NEAR(glm::distance(centre, glm::vec3(1, 2, 2)), 0.0f, 1e-4f);
    const glm::vec3 right(list->canvasToWorld * glm::vec4(60, 0, 0, 1));
    EXPECT_NEAR(glm::distance(right - centre, camera->sceneObject().transform().right() * 0.6f),
                0.0f, 1e-4f)
        << "the canvas's x axis is the camera's right, whatever way the runner turns";
    EXPECT_EQ(list->camera, nullptr);

    canvas->faceCamera = false;
    canvas->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 fixedRight(worldList()->canvasToWorld * glm::vec4(60, 0, 0, 1));
    EXPECT_NEAR(glm::distance(fixedRight - centre, glm::vec3(0, 0, 0.6f)), 0.0f, 1e-3f)
        << "without facing, the canvas keeps its parent's turn (-90 degrees: x points to +z)";
}

TEST_F(WorldCanvas, TouchesGoThroughUnlessItReceivesThem) {
    const glm::vec2 overFill = onScreen({-30, 0});
    const glm::vec2 overEmptyHalf = onScreen({30, 0});
    const glm::vec2 beside = onScreen({-30, 40});
    ui().update();
    EXPECT_EQ(ui().raycast(overFill), nullptr) << "display only by default";

    canvas->receivesPointer = true;
    ui().update();
    EXPECT_EQ(ui().raycast(overFill), &fill->sceneObject());
    EXPECT_EQ(ui().raycast(overEmptyHalf), &fill->sceneObject())
        << "the whole rectangle catches touches, as on a screen canvas";
    EXPECT_EQ(ui().raycast(beside), nullptr);

    // A screen canvas lies over every world canvas.
    SceneObject& screen = UiTest::canvas("Overlay").sceneObject();
    ui::Image& cover = image("Cover", screen, {0, 0}, {2000, 2000});
    ui().update();
    EXPECT_EQ(ui().raycast(overFill), &cover.sceneObject());
}

TEST_F(WorldCanvas, MasksDoNotClipInsideIt) {
    fill->sceneObject().addComponent<ui::RectMask>();
    image("Child", fill->sceneObject(), {0, 0}, {10, 10});
    const ui::UiDrawList* list = worldList();
    ASSERT_NE(list, nullptr);
    for (const ui::UiBatch& b : list->batches)
        EXPECT_LT(b.clip.z, 0.0f) << "a screen scissor means nothing in the world";
}

}  // namespace
}  // namespace engine::tests
