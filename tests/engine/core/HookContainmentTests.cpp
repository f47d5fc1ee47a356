// A behaviour whose hook throws is logged with the hook, its object and the message, and
// everything else goes on exactly as if it had not thrown: the rest of the pass, the other
// side of a physics event, routines, destruction and scene loading. One scenario plays every
// hook kind; each case makes one of them throw and compares the run with a clean one.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"
#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::tests::trace;

// The faulty behaviour's calls by hook; they outlive it.
std::map<std::string, int>& faultyCalls() {
    // Shared by all runs, so play() clears it at the start and copies it into its outcome at the
    // end. Because it is not a member, calls of onDestroyed can still be read after the object is
    // gone.
    static std::map<std::string, int> calls;
    return calls;
}

// Counts every hook it receives and throws from the one named in throwIn.
class Faulty : public engine::Behaviour {
    ENGINE_TYPE("Test::Faulty", engine::Behaviour)
public:
    // A text that names no hook makes the run a clean one. It has to be set before onCreate runs,
    // or that hook could not throw.
    std::string throwIn;

    static void describe(engine::TypeInfo<Faulty>& t) {
        // The field lets scene data choose the throwing hook, as the loaded scene in the last test
        // needs. The method is registered by name because play() wires it by that name.
        t.field("throwIn", &Faulty::throwIn).method("Fail", &Faulty::Fail);
    }

    void hit(const std::string& hook) {
        // Counted before the throw, so a call that throws still counts; otherwise the counts could
        // not equal those of a clean run.
        ++faultyCalls()[hook];
        if (hook == throwIn)
            throw std::runtime_error("fault in " + hook);
    }
    void Fail() { hit("wired call Fail"); }

    void onCreate() override { hit("onCreate"); }
    void onEnabled() override { hit("onEnabled"); }
    void onDisabled() override { hit("onDisabled"); }
    void onDestroyed() override { hit("onDestroyed"); }
    void onFirstFrame() override {
        // Started before the hook can throw. The other way round, a fault in onFirstFrame would
        // leave the routine unstarted, and its count would differ from the clean run.
        startRoutine(ticking(engine::Ref<Faulty>(this)));
        hit("onFirstFrame");
    }
    void onPhysicsStep() override { hit("onPhysicsStep"); }
    void onFrame() override { hit("onFrame"); }
    void onAfterFrame() override { hit("onAfterFrame"); }
    void onTriggerEntered(engine::Collider&) override { hit("onTriggerEntered"); }
    void onTriggerStayed(engine::Collider&) override { hit("onTriggerStayed"); }
    void onTriggerLeft(engine::Collider&) override { hit("onTriggerLeft"); }
    void onContactBegan(const engine::Contact&) override { hit("onContactBegan"); }
    void onContactStayed(const engine::Contact&) override { hit("onContactStayed"); }
    void onContactEnded(const engine::Contact&) override { hit("onContactEnded"); }
    void onTrigger2DEntered(engine::Collider2D&) override { hit("onTrigger2DEntered"); }
    void onTrigger2DStayed(engine::Collider2D&) override { hit("onTrigger2DStayed"); }
    void onTrigger2DLeft(engine::Collider2D&) override { hit("onTrigger2DLeft"); }
    void onContact2DBegan(const engine::Contact2D&) override { hit("onContact2DBegan"); }
    void onContact2DStayed(const engine::Contact2D&) override { hit("onContact2DStayed"); }
    void onContact2DEnded(const engine::Contact2D&) override { hit("onContact2DEnded"); }

private:
    static engine::Routine ticking(engine::Ref<Faulty> self) {
        for (;;) {
            co_await engine::nextFrame();
            // The object may be destroyed while the routine waits, so the reference is tested
            // after every wait and before it is used.
            if (!self)
                co_return;
            // A throw here leaves the endless loop and so ends the routine, which is why the test
            // expects a single call in that case.
            self->hit("a routine");
        }
    }
};

// Writes every hook it receives to the trace, as "name:hook".
class Witness : public engine::Behaviour {
    ENGINE_TYPE("Test::HookWitness", engine::Behaviour)
public:
    // The ball's and the disc's witnesses get names of their own, so that one shared trace tells
    // who received what.
    std::string name = "witness";
    void note(const std::string& what) { trace().push_back(name + ":" + what); }

    void onCreate() override { note("onCreate"); }
    void onEnabled() override { note("onEnabled"); }
    void onFirstFrame() override {
        note("onFirstFrame");
        startRoutine(ticking(engine::Ref<Witness>(this)));
    }
    void onPhysicsStep() override { note("onPhysicsStep"); }
    void onFrame() override { note("onFrame"); }
    void onAfterFrame() override { note("onAfterFrame"); }
    void onTriggerEntered(engine::Collider& c) override { noteWith("onTriggerEntered", c); }
    void onTriggerStayed(engine::Collider& c) override { noteWith("onTriggerStayed", c); }
    void onTriggerLeft(engine::Collider& c) override { noteWith("onTriggerLeft", c); }
    void onContactBegan(const engine::Contact& c) override {
        noteWith("onContactBegan", *c.collider);
    }
    void onContactStayed(const engine::Contact& c) override {
        noteWith("onContactStayed", *c.collider);
    }
    void onContactEnded(const engine::Contact& c) override {
        noteWith("onContactEnded", *c.collider);
    }
    void onTrigger2DEntered(engine::Collider2D& c) override { noteWith("onTrigger2DEntered", c); }
    void onTrigger2DStayed(engine::Collider2D& c) override { noteWith("onTrigger2DStayed", c); }
    void onTrigger2DLeft(engine::Collider2D& c) override { noteWith("onTrigger2DLeft", c); }
    void onContact2DBegan(const engine::Contact2D& c) override {
        noteWith("onContact2DBegan", *c.collider);
    }
    void onContact2DStayed(const engine::Contact2D& c) override {
        noteWith("onContact2DStayed", *c.collider);
    }
    void onContact2DEnded(const engine::Contact2D& c) override {
        noteWith("onContact2DEnded", *c.collider);
    }
    void Note() { note("wired call Note"); }
    static void describe(engine::TypeInfo<Witness>& t) {
        // Scene data knows the member `name` as "label", so renaming the member does not touch
        // scene files, but renaming the label does.
        t.field("label", &Witness::name).method("Note", &Witness::Note);
    }

private:
    void noteWith(const char* hook, const engine::Component& other) {
        // Adds the name of the object that owns the collider, so an event with the wrong partner
        // changes the trace just as a missing one does.
        note(std::string(hook) + ":" + other.sceneObject().name());
    }
    static engine::Routine ticking(engine::Ref<Witness> self) {
        for (;;) {
            co_await engine::nextFrame();
            if (!self)
                co_return;
            self->note("a routine");
        }
    }
};

// Plays the scenario, on the stage's witness: it provokes every hook of the faulty behaviour
// once or more over 100 frames, and starts a scene load and a destruction of its own.
class Director : public engine::Behaviour {
    ENGINE_TYPE("Test::HookDirector", engine::Behaviour)
public:
    engine::Ref<Faulty> faulty;
    engine::Ref<Witness> witness;
    engine::Ref<engine::SceneObject> ball;
    engine::Ref<engine::SceneObject> disc;
    // An engine reference tests false once its object has been destroyed; that is how onFrame
    // finds out that the destruction went through.
    engine::Ref<engine::SceneObject> doomed;
    engine::WiredEvent wired;
    bool quietLoaded = false;
    bool doomedGone = false;

    void onFrame() override {
        // Every step hangs on the engine's frame number and not on real time, so that two runs do
        // the same things in the same frames and their traces can be compared.
        const long frame = engine::Time::frameCount();
        if (frame == 3)
            engine::SceneManager::current().loadSceneAsync("Quiet", engine::LoadMode::Additive);
        if (frame == 5)
            engine::destroy(*doomed);
        // Switching it off for two frames brings onDisabled, and switching it on again brings a
        // second onEnabled, long before the destruction at frame 90.
        if (frame == 10)
            faulty->setEnabled(false);
        if (frame == 12)
            faulty->setEnabled(true);
        if (frame == 20)
            wired.invoke();
        // Moving the two away ends any contact that still lasts, which provokes the hooks for its
        // end, and lets them fall a second time.
        if (frame == 50) {
            ball->transform().setPosition({0.0f, 2.5f, 0.0f});
            disc->transform().setPosition({0.0f, 2.5f, 0.0f});
        }
        if (frame == 90)
            engine::destroy(faulty->sceneObject());
        // What the frame's end did last time: the load and the destruction went through.
        if (!quietLoaded && engine::SceneManager::current().findScene("Quiet")) {
            // The flag makes the note appear once. Its place in the trace counts as well, as the
            // traces are compared entry by entry.
            quietLoaded = true;
            witness->note("Quiet loaded");
        }
        if (!doomedGone && !doomed) {
            doomedGone = true;
            witness->note("Doomed gone");
        }
    }
};

// At 0.02 each these make 2 seconds of simulated time, and they leave some frames after the
// destruction at 90 in which the others must go on.
constexpr int kFrames = 100;
constexpr float kFrameTime = 0.02f;  // one physics step per frame

// Holds copies, because the next run clears the shared trace and counts, and the log goes away
// with its sandbox.
struct Outcome {
    std::vector<std::string> trace;
    std::map<std::string, int> calls;
    std::vector<std::string> errors;
    bool quietLoaded = false;
    bool doomedGone = false;
};

// One fresh headless world, as the engine test fixture makes it, so that a test can play the
// scenario twice.
struct Sandbox {
    Sandbox() {
        engine::registerEngineTypes();
        engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
        // Cleared here as well as at the end, so that assets left by an earlier test do not reach
        // this run.
        engine::AssetLibrary::instance().clearCache();
        engine::paths::setPackagedDataPath(BRUMEL_TEST_DATA_DIR);
    }
    ~Sandbox() {
        engine::AssetLibrary::instance().clearCache();
        engine::paths::setPackagedDataPath({});
    }
    // The members are built in this order, before the constructor body, and destroyed in reverse
    // after the destructor body. So the loop goes first, while the log and the data folder are
    // still there.
    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::FrameLoop loop;
};

// The faulty behaviour sits on a 4 x 1 x 4 box (and a 4 x 1 square in 2D) at the origin: a
// ball and a disc fall onto it, or through it when `triggers` is set, and are lifted back at
// frame 50.
Outcome play(const std::string& throwIn, bool triggers) {
    Sandbox sandbox;
    trace().clear();
    faultyCalls().clear();
    sandbox.loop.world().createScene("Main");

    engine::SceneObject& stage = engine::createObject("Stage");
    // An inactive stage holds back the hooks of its children while they are put together.
    // Otherwise the faulty behaviour would be created before throwIn is set, and the director
    // could run without its references.
    stage.setActive(false);
    engine::SceneObject& faultyObject = engine::createObject("Faulty", &stage.transform());
    auto& box = faultyObject.addComponent<engine::BoxCollider>();
    box.setSize({4.0f, 1.0f, 4.0f});
    box.setTrigger(triggers);
    auto& square = faultyObject.addComponent<engine::BoxCollider2D>();
    square.setSize({4.0f, 1.0f});
    square.setTrigger(triggers);
    Faulty& faulty = faultyObject.addComponent<Faulty>();
    faulty.throwIn = throwIn;
    engine::SceneObject& witnessObject = engine::createObject("Witness", &stage.transform());
    Witness& witness = witnessObject.addComponent<Witness>();
    Director& director = witnessObject.addComponent<Director>();

    engine::SceneObject& ball = engine::createObject("Ball");
    // The box is 1 high and centred on the origin, so its top is at 0.5 and the ball's centre
    // starts 2 above it.
    ball.transform().setPosition({0.0f, 2.5f, 0.0f});
    // A body at rest may fall asleep, and a sleeping one need not report a lasting contact. Kept
    // awake, the ball goes on provoking onContactStayed while it lies on the box.
    ball.addComponent<engine::Body>().setCanSleep(false);
    ball.addComponent<engine::SphereCollider>();
    ball.addComponent<Witness>().name = "ball";
    engine::SceneObject& disc = engine::createObject("Disc");
    disc.transform().setPosition({0.0f, 2.5f, 0.0f});
    disc.addComponent<engine::Body2D>();
    disc.addComponent<engine::CircleCollider2D>();
    disc.addComponent<Witness>().name = "disc";

    director.faulty = &faulty;
    director.witness = &witness;
    director.ball = &ball;
    director.disc = &disc;
    director.doomed = &engine::createObject("Doomed");
    // Fail is wired before Note, so the witness's note shows that the event goes on to its next
    // call after the first one has thrown.
    director.wired.add(faulty, "Fail");
    director.wired.add(witness, "Note");

    stage.setActive(true);  // the creation hooks, the faulty one first
    for (int i = 0; i < kFrames; ++i)
        sandbox.loop.runFrame(kFrameTime);

    Outcome outcome;
    outcome.trace = trace();
    outcome.calls = faultyCalls();
    outcome.errors = sandbox.log.errors();
    // The director still exists here: the scenario destroys only the faulty object and the doomed
    // one, and it loads the second scene in addition to the first.
    outcome.quietLoaded = director.quietLoaded;
    outcome.doomedGone = director.doomedGone;
    return outcome;
}

struct HookCase {
    const char* hook;
    bool triggers;  // the faulty object's colliders are triggers
};

TEST(HookContainment, AThrowingHookIsLoggedOncePerCallAndChangesNothingElse) {
    // Trigger hooks need colliders that are triggers and contact hooks need solid ones, so each
    // case says in which kind of scene its hook gets called.
    const HookCase cases[] = {
        {"onCreate", false},         {"onEnabled", false},         {"onDisabled", false},
        {"onDestroyed", false},      {"onFirstFrame", false},      {"onPhysicsStep", false},
        {"onFrame", false},          {"onAfterFrame", false},      {"a routine", false},
        {"wired call Fail", false},  {"onTriggerEntered", true},   {"onTriggerStayed", true},
        {"onTriggerLeft", true},     {"onContactBegan", false},    {"onContactStayed", false},
        {"onContactEnded", false},   {"onTrigger2DEntered", true}, {"onTrigger2DStayed", true},
        {"onTrigger2DLeft", true},   {"onContact2DBegan", false},  {"onContact2DStayed", false},
        {"onContact2DEnded", false},
    };
    // One clean run for each kind of collider serves all the cases. They are checked first, since
    // every later comparison rests on them.
    const Outcome cleanSolid = play("", false);
    const Outcome cleanTriggers = play("", true);
    for (const Outcome* clean : {&cleanSolid, &cleanTriggers}) {
        EXPECT_TRUE(clean->errors.empty()) << clean->errors.front();
        EXPECT_TRUE(clean->quietLoaded);
        EXPECT_TRUE(clean->doomedGone);
    }

    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.hook);
        const Outcome& clean = c.triggers ? cleanTriggers : cleanSolid;
        // Without a call in the clean run nothing would throw, and the comparisons would pass
        // without having tested the hook.
        ASSERT_GT(clean.calls.count(c.hook), 0u) << "the scenario never calls it";
        const Outcome faulty = play(c.hook, c.triggers);

        // For onFrame this gives "Exception in onFrame of Test::Faulty on /Stage/Faulty: fault in
        // onFrame".
        const std::string line = std::string("Exception in ") + c.hook +
                                 " of Test::Faulty on /Stage/Faulty: fault in " + c.hook;
        const int calls = faulty.calls.at(c.hook);
        // Expects the same line once per call and nothing else: a hook called three times must
        // give exactly three errors.
        EXPECT_EQ(faulty.errors, std::vector<std::string>(static_cast<std::size_t>(calls), line));
        // Every other behaviour, routine, load and destruction saw the same run.
        EXPECT_EQ(faulty.trace, clean.trace);
        if (std::string(c.hook) == "a routine") {
            EXPECT_EQ(calls, 1) << "the exception ends that routine";
            // A clean routine goes on ticking while this one stops at its first throw, so its
            // count is set aside and all the other counts must still be equal.
            auto rest = faulty.calls;
            auto cleanRest = clean.calls;
            rest.erase(c.hook);
            cleanRest.erase(c.hook);
            EXPECT_EQ(rest, cleanRest);
        } else {
            // Physics events included: each delivered once, none lost, none repeated.
            EXPECT_EQ(faulty.calls, clean.calls);
        }
    }
}

TEST(HookContainment, AThrowingCreationHookInALoadedSceneLeavesTheRestAwake) {
    Sandbox sandbox;
    // The scene's components are made from their type names, so both types must be registered
    // before the load. In play() they are added directly in code.
    engine::registerType<Faulty>();
    engine::registerType<Witness>();
    trace().clear();
    faultyCalls().clear();
    engine::Scene* scene = sandbox.loop.scenes().loadSceneNow("FaultyCreation");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sandbox.loop.world().activeScene(), scene);
    // The object whose onCreate throws comes first in the scene, and those after it must still be
    // created. Each witness gets onCreate and onEnabled in turn, the parent before its child.
    EXPECT_EQ(trace(), (std::vector<std::string>{"after:onCreate", "after:onEnabled",
                                                 "child:onCreate", "child:onEnabled"}));
    EXPECT_EQ(sandbox.log.errors(),
              std::vector<std::string>{"Exception in onCreate of Test::Faulty on /First: fault "
                                       "in onCreate"});
    // Leaves only the hooks of the coming frame in the trace, so that its first entry can be
    // checked.
    trace().clear();
    sandbox.loop.runFrame(kFrameTime);
    EXPECT_EQ(trace().front(), "after:onFirstFrame");
    EXPECT_EQ(faultyCalls()["onEnabled"], 1) << "created, if badly: it runs";
    EXPECT_EQ(faultyCalls()["onFrame"], 1);
}

}  // namespace
