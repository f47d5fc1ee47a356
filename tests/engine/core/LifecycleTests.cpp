// The order of behaviour hooks within a frame and across activation, and deferred
// destruction.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"

namespace {

using engine::tests::trace;

// Writes one line per hook to the shared trace as label, dot and hook name, so a test can compare
// a whole frame with one expected list. The label is read at the moment the hook runs, not when
// the component is added.
class Tracer : public engine::Behaviour {
    ENGINE_TYPE("Test::Tracer", engine::Behaviour)
public:
    // On an active object addComponent runs onCreate and onEnabled before it returns, so those two
    // lines still carry this default even when the caller sets the label in the same statement.
    std::string label = "t";
    void note(const char* hook) { trace().push_back(label + "." + hook); }

    void onCreate() override { note("create"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onFirstFrame() override { note("first"); }
    void onPhysicsStep() override { note("physics"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("after"); }
    void onDestroyed() override { note("destroyed"); }
};

// Hooks nothing per frame: the passes must never visit it.
class Quiet : public engine::Behaviour {
    ENGINE_TYPE("Test::Quiet", engine::Behaviour)
public:
    // With no other hook overridden, switching this behaviour on or off leaves no line in the
    // trace.
    void onCreate() override { trace().push_back("quiet.create"); }
};

class Spawner : public engine::Behaviour {
    ENGINE_TYPE("Test::Spawner", engine::Behaviour)
public:
    bool spawned = false;
    void onFrame() override {
        // Without this guard the spawner would add one more Tracer in every frame and the expected
        // traces would grow.
        if (spawned)
            return;
        spawned = true;
        engine::createObject("late").addComponent<Tracer>().label = "late";
    }
};

class Thrower : public engine::Behaviour {
    ENGINE_TYPE("Test::Thrower", engine::Behaviour)
public:
    // Throws in every frame it runs, so the number of logged errors tells how many frames reached
    // it.
    void onFrame() override { throw std::runtime_error("boom"); }
};

// Resumes twice per frame, once in the frame pass and once at its end. Both pushes come after a
// co_await, so starting the routine traces nothing by itself.
engine::Routine tracedRoutine() {
    for (;;) {
        co_await engine::nextFrame();
        trace().push_back("routine.frame");
        co_await engine::endOfFrame();
        trace().push_back("routine.end");
    }
}

class Lifecycle : public engine::tests::EngineTest {
protected:
    // The trace is shared by all tests in the program, so each one has to begin by emptying it.
    Lifecycle() { trace().clear(); }

    // The trace without physics steps, whose count depends on the frame time.
    static std::vector<std::string> framePasses() {
        // Filters a copy, so the physics lines stay in the shared trace for a test that counts
        // them.
        std::vector<std::string> lines = trace();
        std::erase_if(lines, [](const std::string& l) { return l.ends_with(".physics"); });
        return lines;
    }
};

TEST_F(Lifecycle, OneFrameRunsTheHooksInTheFixedOrder) {
    Tracer& t = engine::createObject("a").addComponent<Tracer>();
    t.startRoutine(tracedRoutine());
    EXPECT_EQ(trace(), (std::vector<std::string>{"t.create", "t.enabled"}));
    trace().clear();

    frames(2, 0.02f);  // exactly one physics step per frame
    // onFirstFrame comes once, ahead of the first physics step. After that each frame repeats
    // physics, frame, routine after nextFrame, after-frame hook, routine after endOfFrame. A
    // routine therefore sees what onFrame did in the same frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"t.first", "t.physics", "t.frame", "routine.frame",
                                                 "t.after", "routine.end", "t.physics", "t.frame",
                                                 "routine.frame", "t.after", "routine.end"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowTheScaledTimeAccumulated) {
    engine::createObject("a").addComponent<Tracer>();
    // At half scale a 0.02 s frame adds 0.01 s of game time, so a physics step falls due in every
    // second frame.
    engine::Time::setTimeScale(0.5f);
    frames(4, 0.02f);  // 0.04 s of game time: two fixed steps
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "t.physics"), 2);
    // At scale zero no game time builds up, so physics stops while onFrame still runs once for
    // each of the three frames.
    engine::Time::setTimeScale(0.0f);
    trace().clear();
    frames(3, 0.02f);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "t.physics"), 0);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "t.frame"), 3);
}

TEST_F(Lifecycle, ActivationDownTheHierarchyCreatesOnceAndTogglesEnabled) {
    engine::SceneObject& parent = engine::createObject("parent");
    // Switched off before any component is added, so the creation hooks have to wait. The child is
    // active itself but counts as inactive through its parent.
    parent.setActive(false);
    engine::SceneObject& child = engine::createObject("child", &parent.transform());
    // No hook has run yet when the labels are set, so here even the create lines carry "p" and
    // "c".
    parent.addComponent<Tracer>().label = "p";
    child.addComponent<Tracer>().label = "c";
    child.addComponent<Quiet>();
    EXPECT_TRUE(trace().empty()) << "nothing runs on an inactive object";
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    // The parent is finished before the child starts, and each component gets create and enabled
    // back to back before the next one on the same object.
    EXPECT_EQ(trace(), (std::vector<std::string>{"p.create", "p.enabled", "c.create", "c.enabled",
                                                 "quiet.create"}));
    trace().clear();

    // A second activation repeats only the enabled hooks, since creation happens once in a
    // component's life. Disabling also goes from parent to child.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"p.disabled", "c.disabled", "p.enabled", "c.enabled"}));
    trace().clear();

    // Disabled before its first frame, the child reports the change at once and then gets no
    // first, frame or after line, while the parent runs normally.
    child.getComponent<Tracer>()->setEnabled(false);
    frames(1);
    EXPECT_EQ(framePasses(),
              (std::vector<std::string>{"c.disabled", "p.first", "p.frame", "p.after"}))
        << "a disabled behaviour waits for its first frame";
}

TEST_F(Lifecycle, BehaviourCreatedDuringAFramePassStartsInTheNextFrame) {
    engine::createObject("spawner").addComponent<Spawner>();
    frames(1);
    // The Tracer is added in the middle of the frame pass. Its create and enabled hooks run inside
    // addComponent, before the label changes, but the first-frame, frame and after-frame hooks all
    // wait for the next frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"t.create", "t.enabled"}));
    trace().clear();
    frames(1);
    EXPECT_EQ(framePasses(), (std::vector<std::string>{"late.first", "late.frame", "late.after"}));
}

TEST_F(Lifecycle, DestroyedObjectReadsAsEmptyOnlyAfterTheFrameEnds) {
    engine::SceneObject& object = engine::createObject("doomed");
    object.addComponent<Tracer>();
    engine::Ref<engine::SceneObject> ref(object);
    engine::Ref<Tracer> component(object.getComponent<Tracer>());
    // Gets onFirstFrame out of the way, so that the trace below holds only the object's last
    // frame.
    frames(1);
    trace().clear();

    // Only schedules the destruction. The object still takes part in the whole next frame, and the
    // disabled and destroyed hooks follow its after-frame hook.
    engine::destroy(object);
    EXPECT_TRUE(ref) << "still there during the frame";
    EXPECT_TRUE(component);
    frames(1);
    EXPECT_EQ(framePasses(),
              (std::vector<std::string>{"t.frame", "t.after", "t.disabled", "t.destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(world().findObject("doomed"), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateEmptiesReferencesAtOnce) {
    engine::SceneObject& object = engine::createObject("doomed");
    engine::SceneObject& child = engine::createObject("child", &object.transform());
    // The reference watches a component on the child, so it empties only if destroying the parent
    // reaches down the tree.
    engine::Ref<Tracer> tracer(child.addComponent<Tracer>());
    engine::destroyImmediate(object);
    EXPECT_FALSE(tracer);
    frames(2);  // the hook lists no longer hold it
    // The trace was not cleared, so this is the component's whole life. It has no "t.first"
    // because it was gone before any frame ran.
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"t.create", "t.enabled", "t.disabled", "t.destroyed"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    engine::SceneObject& object = engine::createObject("keeper");
    Tracer& tracer = object.addComponent<Tracer>();
    object.addComponent<Quiet>();
    // Destroying a component is deferred too, so a frame has to pass before the lookup finds
    // nothing. The local reference is not used after that.
    engine::destroy(tracer);
    frames(1);
    EXPECT_EQ(object.getComponent<Tracer>(), nullptr);
    EXPECT_NE(object.getComponent<Quiet>(), nullptr);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    engine::createObject("bad").addComponent<Thrower>();
    engine::createObject("good").addComponent<Tracer>();
    frames(2);
    // Two frames give two lines from the healthy object, so an exception ends neither the pass nor
    // the frames after it.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "t.frame"), 2);
    // One error per frame: the behaviour that threw is called again in the next frame rather than
    // being switched off.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("boom"), std::string::npos);
}

TEST_F(Lifecycle, LookUpsFindActiveObjectsByTypeNameAndTag) {
    engine::SceneObject& a = engine::createObject("a");
    a.setTag("Player");
    engine::SceneObject& b = engine::createObject("b", &a.transform());
    b.addComponent<Quiet>();
    engine::SceneObject& hidden = engine::createObject("hidden");
    hidden.addComponent<Quiet>();
    hidden.setTag("Player");
    hidden.setActive(false);

    EXPECT_EQ(world().findObject("b"), &b);
    // A leading slash gives the full path from a root object, while a bare name also finds an
    // object deeper in the tree.
    EXPECT_EQ(world().findObject("/a/b"), &b);
    EXPECT_EQ(world().findObject("hidden"), nullptr);
    EXPECT_EQ(world().findObjectsOfType<Quiet>().size(), 1u);
    // Passing true includes inactive objects, which adds the component on "hidden" to the one on
    // "b".
    EXPECT_EQ(world().findObjectsOfType<Quiet>(true).size(), 2u);
    EXPECT_EQ(world().findWithTag("Player"), &a);
    // Both "a" and "hidden" carry the tag, but the inactive one is left out, so the count is one.
    EXPECT_EQ(world().findObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(a.getComponentInChildren<Quiet>(), b.getComponent<Quiet>());
    // The upward search starts at the object itself: "b" holds the component and its parent has
    // none.
    EXPECT_EQ(b.getComponentInParent<Quiet>(), b.getComponent<Quiet>());
}

TEST_F(Lifecycle, ReparentingAcrossScenesMovesTheWholeTree) {
    engine::Scene& first = world().createScene("first");
    engine::Scene& second = world().createScene("second");
    engine::SceneObject& root = first.createObject("root");
    engine::SceneObject& leaf = first.createObject("leaf", &root.transform());
    engine::SceneObject& host = second.createObject("host");
    host.setActive(false);

    // The new parent lives in the other scene, so the leaf changes scene with it and also takes on
    // the host's inactive state.
    leaf.transform().setParent(&host.transform());
    EXPECT_EQ(leaf.scene(), &second);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_EQ(first.objectCount(), 1u);
    // Without a parent the leaf becomes a root of the scene it is in now, not of the one it came
    // from. The second scene therefore has two roots, host and leaf.
    leaf.transform().setParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_EQ(second.rootObjects().size(), 2u);
}

}  // namespace

namespace {

engine::Routine forever() {
    for (;;) {
        // Waits before its first push, so a line appears only if some later frame resumes the
        // routine.
        co_await engine::nextFrame();
        trace().push_back("orphan routine");
    }
}

// Leaves things behind from its destruction hook, as effects spawned on death do.
class LeavesThingsBehind : public engine::Behaviour {
    ENGINE_TYPE("Test::LeavesThingsBehind", engine::Behaviour)
public:
    void onDestroyed() override {
        engine::createObject("orphan").addComponent<Tracer>().label = "orphan";
        // Started on a component that is already being destroyed, so the routine's owner is about
        // to disappear.
        startRoutine(forever());
    }
};

TEST_F(Lifecycle, WhatDestructionHooksLeaveBehindInAnUnloadedSceneIsSafelyGone) {
    engine::Scene& level = world().createScene("level");
    level.createObject("dying").addComponent<LeavesThingsBehind>();
    world().unloadSceneNow(level);
    // Drops whatever the unload itself traced, so the checks below see only what later frames add.
    trace().clear();
    frames(3);
    EXPECT_TRUE(std::find(trace().begin(), trace().end(), "orphan routine") == trace().end());
    EXPECT_TRUE(std::none_of(trace().begin(), trace().end(),
                             [](const std::string& line) { return line.starts_with("orphan."); }));
}

TEST_F(Lifecycle, ARoutineStartedByADestructionHookNeverRuns) {
    engine::createObject("dying").addComponent<LeavesThingsBehind>();
    // This destruction is deferred, so the hook runs during the frames below, and enough of them
    // follow for a surviving routine to resume.
    engine::destroy(*world().findObject("dying"));
    frames(3);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "orphan routine"), 0);
    // The routine must also be gone from the running list; a silent trace alone would not tell a
    // removed routine from a suspended one.
    EXPECT_EQ(world().routines().runningCount(), 0u);
}

}  // namespace
