// A canvas tree with every UI component, loaded from a scene file and clicked.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/scene/SceneLoader.h"

namespace engine::tests {
namespace {

// Loads a canvas tree from a scene file and checks that what the file describes works at run time.
// The fixture registers the counting component, then adds the loaded scene to the world. Each test
// finds objects by path and reads their components: first the loaded values and the layout, then a
// tap that ends in Count, then animation tracks writing to the same components. Count is described
// by name, so it can be wired without C++ code.
class SceneCounter : public Behaviour {
    ENGINE_TYPE("Test::UiSceneCounter", engine::Behaviour)
public:
    int clicks = 0;
    static void describe(TypeInfo<SceneCounter>& t) { t.method("Count", &SceneCounter::Count); }
    void Count() { ++clicks; }
};

class UiSceneFile : public UiTest {
protected:
    UiSceneFile() {
        // The type is registered before the load, so that the loader can create the component when
        // it meets it in the file.
        registerType<SceneCounter>();
        world().addLoadedScene(SceneLoader::loadFile(uiTestDataDir() / "Menu.scene.json", "Menu"));
    }
    template <typename T>
    T& at(std::string_view path) {
        SceneObject* o = world().findObject(path);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the path
        // in the message tells which lookup failed.
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

TEST_F(UiSceneFile, TheTreeLoadsWithItsFields) {
    auto& canvas = at<ui::Canvas>("/Menu");
    EXPECT_EQ(canvas.sortingOrder, 2);
    EXPECT_FLOAT_EQ(at<ui::CanvasGroup>("/Menu").alpha, 0.5f);
    auto& title = at<ui::TextLabel>("/Menu/Panel/Title");
    EXPECT_EQ(title.text, "LEVEL 1");
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.alignment, ui::TextAnchor::MiddleCenter);
    ASSERT_TRUE(title.font);
    auto& gauge = at<ui::Image>("/Menu/Panel/Gauge");
    EXPECT_EQ(gauge.imageType, ui::ImageType::Filled);
    EXPECT_EQ(gauge.fillMethod, ui::FillMethod::Radial360);
    // An amount outside 0..1 in a file is refused at load (see the type description tests).
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.75f);
    EXPECT_EQ(at<ui::EventSystem>("/EventSystem").dragThreshold, 12.0f);

    // The layout has to be run before the corners are read. Corner 0 is the bottom-left one: 270 -
    // 240 / 2 = 150.
    ui::UiSystem::forCurrentWorld().update();
    const auto corners = at<ui::RectTransform>("/Menu/Panel/Play").worldCorners();
    EXPECT_NEAR(corners[0].x, 150.0f, 1e-3f);  // 240 wide, centred on 270
    EXPECT_NEAR(corners[0].y, 80.0f, 1e-3f);   // 60 above the panel's bottom at 20
    const auto lists = ui::UiSystem::forCurrentWorld().drawLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_FLOAT_EQ(lists[0].vertices[0].color.a, 0.5f) << "the panel, through the group";
}

TEST_F(UiSceneFile, TheWiredButtonIsClickedByAScriptedTap) {
    // The tap is on the button's centre line (x 270) and 40 above its bottom edge at y 80.
    touches.tap(2, {270, 120});
    playScript();
    EXPECT_EQ(at<SceneCounter>("/Counter").clicks, 1);
    EXPECT_EQ(at<ui::EventSystem>("/EventSystem").currentSelected(),
              world().findObject("/Menu/Panel/Play"));
}

TEST_F(UiSceneFile, AnimationTracksDriveGroupAlphaAndImageColour) {
    const TrackKind* alpha = TrackKinds::instance().find("canvasGroupAlpha");
    const TrackKind* colour = TrackKinds::instance().find("imageColor");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(colour, nullptr);
    SceneObject& menu = *world().findObject("/Menu");
    // A track passes its value as a vec4 even for a single number, which is read back from x. 0.25
    // differs from the 0.5 in the file, so a write that did nothing would show.
    alpha->write(menu, glm::vec4(0.25f));
    EXPECT_FLOAT_EQ(at<ui::CanvasGroup>("/Menu").alpha, 0.25f);
    EXPECT_FLOAT_EQ(alpha->read(menu).x, 0.25f);
    SceneObject& panel = *world().findObject("/Menu/Panel");
    colour->write(panel, {1.0f, 0.0f, 0.5f, 0.75f});
    EXPECT_EQ(at<ui::Image>("/Menu/Panel").color, (Color{1.0f, 0.0f, 0.5f, 0.75f}));
    EXPECT_EQ(colour->read(panel), glm::vec4(1.0f, 0.0f, 0.5f, 0.75f));
}

}  // namespace
}  // namespace engine::tests
