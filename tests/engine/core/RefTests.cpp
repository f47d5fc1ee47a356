// Dereferencing an engine::Ref whose target was never set or is gone is caught, with the
// target type named: an assertion in debug and sanitizer builds, an exception that the hook
// running the code logs in release builds.

#include <stdexcept>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"

namespace {

class Follower : public engine::Behaviour {
    ENGINE_TYPE("Test::Follower", engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> target;
    void onFrame() override { target->transform().setPosition({1.0f, 2.0f, 3.0f}); }
};

constexpr const char* kMessage =
    "Dereferenced an empty engine::Ref<engine::SceneObject>: its target was never set or has "
    "been destroyed; test the Ref before use";

class EmptyRefs : public engine::tests::EngineTest {
protected:
    EmptyRefs() { world().createScene("Main"); }

    // A handle whose target existed and has been destroyed.
    engine::Ref<engine::SceneObject> destroyedTarget() {
        engine::Ref<engine::SceneObject> ref(engine::createObject("Gone"));
        engine::destroy(*ref);
        frames(1);
        return ref;
    }
};

TEST_F(EmptyRefs, DereferencingOneIsCaughtWithTheTypeNamed) {
    const engine::Ref<engine::SceneObject> handles[] = {{}, destroyedTarget()};
    for (const auto& handle : handles) {
        ASSERT_FALSE(handle);
#ifdef NDEBUG
        try {
            (void)handle->name();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), kMessage);
        }
        EXPECT_THROW((void)*handle, std::logic_error);
#else
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH((void)handle->name(),
                     "Dereferenced an empty engine::Ref<engine::SceneObject>");
        EXPECT_DEATH((void)*handle, "its target was never set or has been destroyed");
#endif
    }
}

#ifdef NDEBUG
TEST_F(EmptyRefs, InAReleaseBuildTheHookThatDereferencedIsLoggedAndTheFrameGoesOn) {
    const engine::Ref<engine::SceneObject> gone = destroyedTarget();
    auto& follower = engine::createObject("Follower").addComponent<Follower>();
    follower.target = gone;
    frames(2);
    EXPECT_EQ(log.errors(),
              std::vector<std::string>(2, std::string("Exception in onFrame of "
                                                      "Test::Follower on /Follower: ") +
                                              kMessage));
}
#endif

}  // namespace
