// Enabling a controller again: it carries on where it stood, or starts over when asked to.

#include "AnimTestSupport.h"

namespace engine::tests {
namespace {

using AnimRestart = AnimTest;

TEST_F(AnimRestart, ReactivatedItCarriesOnOrStartsOverInItsDefaultState) {
    struct Case {
        bool restartOnEnable;
        bool byObject;  // deactivating the object rather than disabling the controller
        const char* state;
        bool go;     // the parameter's value after the restart
        float armX;  // where the state's track has the child after one more tenth
    };
    const Case cases[] = {
        {false, true, "Slide", true, 5.0f},
        {false, false, "Slide", true, 5.0f},
        {true, true, "Rest", false, 0.0f},
        {true, false, "Rest", false, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.restartOnEnable ? "restart" : "carry on") +
                     (k.byObject ? ", object" : ", controller"));
        SceneObject& body = createObject("Body");
        SceneObject& arm = createObject("Arm", &body.transform());
        createObject("Light", &arm.transform());
        AnimationController& c =
            controllerOn(body, AssetLibrary::instance().load<AnimationControllerAsset>("Mover"));
        c.restartOnEnable = k.restartOnEnable;
        c.setBool("Go", true);
        frames(1, 0.1f);  // enters Slide
        seconds(0.4f);
        ASSERT_EQ(c.currentStateName(), "Slide");

        if (k.byObject)
            body.setActive(false);
        else
            c.setEnabled(false);
        seconds(1.0f);
        if (k.byObject)
            body.setActive(true);
        else
            c.setEnabled(true);
        EXPECT_EQ(c.currentStateName(), k.state);
        EXPECT_EQ(c.getBool("Go"), k.go);
        seconds(0.1f);
        EXPECT_NEAR(arm.transform().localPosition().x, k.armX, 1e-3f);
        destroyImmediate(body);
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
