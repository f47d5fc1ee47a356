// Tracks: keyed properties of the controller's tree, played by the current state.

#include <glm/vec3.hpp>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationTrack.h"

namespace engine::tests {
namespace {

// Builds the small tree that the Mover controller animates, and keeps the two lower objects at
// hand for the checks.
class AnimTracks : public AnimTest {
protected:
    // The Mover controller on "Body", which has a child "Arm" with a child "Light".
    AnimationController& mover() {
        // Object names matter: tracks find their targets by path below the controller's object.
        SceneObject& body = createObject("Body");
        arm = &createObject("Arm", &body.transform());
        light = &createObject("Light", &arm->transform());
        return controllerOn(body, AssetLibrary::instance().load<AnimationControllerAsset>("Mover"));
    }

    // Both pointers are null until mover() has run, and they own nothing.
    SceneObject* arm = nullptr;
    SceneObject* light = nullptr;
};

// The step that enters Slide leaves it at time zero, so the next five steps bring it to 0.5 s,
// half of the way from 0 to 10.
TEST_F(AnimTracks, AStateMovesAChildsLocalPositionOverItsLength) {
    AnimationController& c = mover();
    c.setBool("Go", true);
    frames(1, 0.1f);  // enters Slide
    ASSERT_EQ(c.currentStateName(), "Slide");
    seconds(0.5f);
    EXPECT_NEAR(arm->transform().localPosition().x, 5.0f, 1e-3f);
    seconds(1.0f);  // past its length, a state that does not loop holds its last key
    EXPECT_NEAR(arm->transform().localPosition().x, 10.0f, 1e-4f);
    EXPECT_TRUE(log.errors().empty());
}

// Here the entering step is part of the first 0.3 s, so the checks fall at 0.2 s and 0.5 s into
// Slide. The key that switches the light on must lie between them.
TEST_F(AnimTracks, AnActiveTrackSwitchesAGrandchildAtItsKey) {
    AnimationController& c = mover();
    c.setBool("Go", true);
    seconds(0.3f);
    EXPECT_FALSE(light->activeSelf());
    seconds(0.3f);
    EXPECT_TRUE(light->activeSelf());
}

// Slide is first played past its end, so the blend starts from a known 10 and ends at Rest's 0.
// The bounds for the midway value rule out a jump to either end without fixing the exact curve of
// the blend.
TEST_F(AnimTracks, ATransitionBlendsTheNextStateIn) {
    AnimationController& c = mover();
    c.setBool("Go", true);
    seconds(1.5f);
    ASSERT_NEAR(arm->transform().localPosition().x, 10.0f, 1e-4f);
    c.setBool("Go", false);
    frames(1, 0.1f);
    ASSERT_TRUE(c.isInTransition());
    seconds(0.2f);
    const float midway = arm->transform().localPosition().x;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 9.5f);
    seconds(0.5f);
    EXPECT_EQ(c.currentStateName(), "Rest");
    EXPECT_NEAR(arm->transform().localPosition().x, 0.0f, 1e-4f);
}

// A controller whose targets are absent still changes state. The expected number of errors depends
// on the tracks in the Mover file, so adding or removing one there changes it.
TEST_F(AnimTracks, AMissingTargetIsReportedAndSkipped) {
    SceneObject& body = createObject("Body");  // no "Arm" below it
    AnimationController& c =
        controllerOn(body, AssetLibrary::instance().load<AnimationControllerAsset>("Mover"));
    c.setBool("Go", true);
    seconds(0.5f);
    EXPECT_EQ(c.currentStateName(), "Slide");
    ASSERT_EQ(log.errors().size(), 3u);  // once per track, not per frame
    EXPECT_NE(log.errors()[0].find("\"Arm\""), std::string::npos) << log.errors()[0];
}

struct SampleCase {
    KeyInterpolation interpolation;
    float time;
    float expected;
};

// Keys at 0, 1 and 2 s hold 0, 10 and 20. Smooth eases within each pair of keys: at 0.25 s it
// gives 3 x 0.0625 - 2 x 0.015625 = 0.15625 of the way, or 1.5625. Step holds the earlier key
// until the next one is reached. Times before the first key or after the last take the nearest
// key's value.
TEST_F(AnimTracks, KeysInterpolateLinearlySmoothlyOrInSteps) {
    AnimationTrack track;
    track.keys = {{0.0f, glm::vec4(0.0f)}, {1.0f, glm::vec4(10.0f)}, {2.0f, glm::vec4(20.0f)}};
    const SampleCase cases[] = {
        {KeyInterpolation::Linear, 0.25f, 2.5f},    {KeyInterpolation::Linear, 1.5f, 15.0f},
        {KeyInterpolation::Smooth, 0.25f, 1.5625f}, {KeyInterpolation::Smooth, 0.5f, 5.0f},
        {KeyInterpolation::Step, 0.99f, 0.0f},      {KeyInterpolation::Step, 1.5f, 10.0f},
        {KeyInterpolation::Linear, -1.0f, 0.0f},    {KeyInterpolation::Smooth, 3.0f, 20.0f},
    };
    for (const SampleCase& k : cases) {
        SCOPED_TRACE(k.time);
        // The same keys serve all rows; the mode is the only thing that changes on the track.
        track.interpolation = k.interpolation;
        EXPECT_NEAR(track.sample(k.time).x, k.expected, 1e-4f);
    }
}

// A kind added from outside the module, as the UI adds alpha and colour.
class RecordedKind : public TrackKind {
public:
    // Starts outside the 0 to 1 range of the test's keys, so a track that never wrote would be
    // noticed.
    static inline float written = -1.0f;
    int componentCount() const override { return 1; }
    glm::vec4 read(SceneObject&) const override { return glm::vec4(written); }
    void write(SceneObject&, const glm::vec4& value) const override { written = value.x; }
};

// The kind must be registered before the definition is read, or the reader would refuse its name.
// There is no transition to take, so all thirteen steps count towards the state's time.
TEST_F(AnimTracks, ModulesAddTheirOwnTrackKinds) {
    TrackKinds::instance().add("recorded", std::make_unique<RecordedKind>());
    RecordedKind::written = -1.0f;
    AnimationController& c = controllerWith(R"({
        "states": [{"name": "Fade", "length": 1, "loop": true, "tracks": [
            {"kind": "recorded", "interpolation": "linear",
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}]})");
    seconds(1.3f);  // looping: back at 0.3
    EXPECT_EQ(c.currentStateName(), "Fade");
    EXPECT_NEAR(RecordedKind::written, 0.3f, 1e-3f);
}

// What a UI component looks like to a track kind: a value the kind reads and writes.
class FadeTarget : public Component {
    ENGINE_TYPE("Test::AnimFadeTarget", engine::Component)
public:
    // A value no key in the test produces, so an unchanged -1 shows that nothing was written.
    float alpha = -1.0f;
};

// A declared kind lets a definition load before anything can play it. The implementation is looked
// up while playing and not fixed at loading, so one that is added or replaced later takes effect
// on a controller that already runs.
TEST_F(AnimTracks, ADeclaredKindIsSkippedUntilAModuleImplementsItEvenAfterLoading) {
    // The declaration gives the number of components, so keys can be read as single numbers with
    // no implementation present.
    TrackKinds::instance().declare("testFade", 1);
    SceneObject& root = createObject("Root");
    auto& panel = createObject("Panel", &root.transform()).addComponent<FadeTarget>();
    createObject("Bare", &root.transform());  // has no FadeTarget
    controllerOn(root, define(R"({
        "states": [{"name": "Fade", "length": 1, "loop": true, "tracks": [
            {"path": "Panel", "kind": "testFade",
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
            {"path": "Bare", "kind": "testFade", "keys": [{"time": 0, "value": 1}]}]}]})"));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(panel.alpha, -1.0f);
    // Two tracks use the kind over five steps, but the report is made once for the kind.
    ASSERT_EQ(log.errors().size(), 1u) << "once, however many tracks and frames";
    EXPECT_NE(log.errors()[0].find("\"testFade\""), std::string::npos) << log.errors()[0];

    auto get = [](const FadeTarget& t) { return glm::vec4(t.alpha); };
    TrackKinds::instance().add(
        "testFade", makeComponentTrackKind<FadeTarget>(
                        1, get, [](FadeTarget& t, const glm::vec4& v) { t.alpha = v.x; }));
    // State time ran on while the kind was skipped, so the new implementation joins at 0.5 + 0.2 s
    // and does not start from zero.
    seconds(0.2f);  // 0.7 s into the loop
    EXPECT_NEAR(panel.alpha, 0.7f, 1e-3f);

    // Replaced while playing: the loaded controller plays the new implementation.
    TrackKinds::instance().add(
        "testFade", makeComponentTrackKind<FadeTarget>(
                        1, get, [](FadeTarget& t, const glm::vec4& v) { t.alpha = 2.0f * v.x; }));
    // At 0.8 s the key value is 0.8, which the new setter doubles to 1.6.
    seconds(0.1f);
    EXPECT_NEAR(panel.alpha, 1.6f, 1e-3f);
    // Still the one early error: the track on "Bare", which lacks the component, is passed over
    // silently.
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace engine::tests
