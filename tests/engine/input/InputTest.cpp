/*
 * Drives the input system with scripted frames and checks what game code would read back. A test
 * fills a RawInput, the fake source hands it over when beginFrame polls, and functions such as
 * getTouch, pointerHeld, keyDown and axis then answer for that frame. Phases and key edges come
 * from comparing a frame with the one before, so the order of frames is part of each test. The
 * Input object is one shared instance, which is why the fixture resets it around every test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace engine::input {
namespace {

// Reports whatever the test put in `next`.
class FakeSource final : public InputSource {
public:
    // Copies the whole state and leaves `next` as it was, so the same input is reported again
    // until a test changes it.
    void poll(long, RawInput& out) override { out = next; }
    RawInput next;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input().reset();
        input().setSource(&source_);
    }
    // The shared Input outlives the fixture, so it is reset while source_ and whatever a test
    // installed belong to a test still in progress.
    void TearDown() override { input().reset(); }

    static Input& input() { return Input::instance(); }

    // Runs one frame with exactly these fingers down and these keys held.
    void frame(std::initializer_list<RawFinger> fingers, std::initializer_list<Key> keys = {}) {
        // Starts from nothing, so a finger or key that is not listed counts as lifted in this
        // frame.
        source_.next.clear();
        for (const RawFinger& finger : fingers) {
            source_.next.setFinger(finger.id, finger.position, finger.cancelled);
        }
        for (Key key : keys) {
            source_.next.setKey(key);
        }
        input().beginFrame(frame_++);
    }

    // Keeps the order in which touches are reported, so tests can check that order too.
    static std::vector<int> ids() {
        std::vector<int> result;
        for (const Touch& touch : touches()) {
            result.push_back(touch.fingerId);
        }
        return result;
    }

    FakeSource source_;
    // Number of the next frame; it rises with each beginFrame, so no number is used twice within a
    // test.
    long frame_ = 0;
};

TEST_F(InputTest, PhasesFollowOneFingerFromDownToGone) {
    // The phase, position and delta are compared only when one touch is expected; the last step
    // leaves them empty.
    struct Step {
        std::vector<RawFinger> down;
        int count;
        TouchPhase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // The third step moves from (10, 20) to (15, 18), a delta of (5, -2). A lifted finger is still
    // listed for one frame as Ended, at its last position and with no delta, and is gone in the
    // next.
    const Step steps[] = {
        {{{0, {10, 20}}}, 1, TouchPhase::Began, {10, 20}, {0, 0}},
        {{{0, {10, 20}}}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {{{0, {15, 18}}}, 1, TouchPhase::Moved, {15, 18}, {5, -2}},
        {{}, 1, TouchPhase::Ended, {15, 18}, {0, 0}},
        {{}, 0, {}, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // Fills the source by hand because frame() takes a braced list and the steps hold vectors.
        source_.next.clear();
        for (const RawFinger& finger : step.down) {
            source_.next.setFinger(finger.id, finger.position);
        }
        input().beginFrame(frame_++);
        ASSERT_EQ(touchCount(), step.count) << "frame " << i;
        if (step.count == 1) {
            EXPECT_EQ(getTouch(0).phase, step.phase) << "frame " << i;
            EXPECT_EQ(getTouch(0).position, step.position) << "frame " << i;
            EXPECT_EQ(getTouch(0).deltaPosition, step.delta) << "frame " << i;
        }
    }
}

TEST_F(InputTest, CancelledFingerIsReportedOnceWithoutAnEnd) {
    frame({{3, {10, 10}}});
    frame({{3, {12, 10}, true}});
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(getTouch(0).phase, TouchPhase::Canceled);
    // Movement in the cancelling frame still counts: from x = 10 to 12.
    EXPECT_EQ(getTouch(0).deltaPosition, glm::vec2(2, 0));
    // For the pointer a cancelled finger counts as released.
    EXPECT_TRUE(pointerWentUp());
    EXPECT_FALSE(pointerHeld());

    frame({{3, {12, 10}, true}});  // a device that keeps listing it
    EXPECT_EQ(touchCount(), 0);
    frame({});
    EXPECT_EQ(touchCount(), 0);
    frame({{3, {1, 1}}});  // the same id again is a new touch
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(getTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, PrimaryPointerPrefersFingerZeroThenLowestId) {
    frame({{2, {200, 200}}, {1, {100, 100}}});
    // Touches are sorted by id, although finger 2 was reported first.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(pointerWentDown());
    EXPECT_EQ(pointerPosition(), glm::vec2(100, 100));

    frame({{2, {200, 200}}, {1, {100, 100}}, {0, {5, 5}}});
    EXPECT_TRUE(pointerWentDown()) << "finger 0 takes over as it goes down";
    EXPECT_EQ(pointerPosition(), glm::vec2(5, 5));

    frame({{2, {200, 200}}, {1, {100, 100}}});
    // The lifted finger 0 is still listed as Ended and so stays the primary pointer for this
    // frame. That is why the pointer went up although two other fingers are down.
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(pointerWentUp());
    EXPECT_FALSE(pointerHeld());
    EXPECT_EQ(pointerPosition(), glm::vec2(5, 5));

    frame({{2, {200, 200}}, {1, {110, 100}}});
    // Finger 1 takes over again. It has been down since the first frame, so the pointer is held
    // without a new press.
    EXPECT_TRUE(pointerHeld());
    EXPECT_FALSE(pointerWentDown());
    EXPECT_FALSE(pointerWentUp());
    EXPECT_EQ(pointerPosition(), glm::vec2(110, 100));

    // The first empty frame ends both fingers, and after the second no touch is left.
    frame({});
    frame({});
    EXPECT_FALSE(pointerHeld());
    EXPECT_EQ(pointerPosition(), glm::vec2(110, 100)) << "keeps the last known position";
}

TEST_F(InputTest, TouchIndexOutsideTheFrameThrows) {
    frame({{0, {1, 1}}});
    EXPECT_NO_THROW(getTouch(0));
    EXPECT_THROW(getTouch(1), std::out_of_range);
    EXPECT_THROW(getTouch(-1), std::out_of_range);
}

TEST_F(InputTest, RemovingTheSourceLiftsFingersAndReleasesKeys) {
    frame({{0, {1, 1}}}, {Key::Space});
    // Having no source counts as empty input: what was held goes through a normal Ended and key-up
    // frame instead of staying stuck.
    input().setSource(nullptr);
    input().beginFrame(frame_++);
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(keyUp(Key::Space));
}

TEST_F(InputTest, KeysGoDownAreHeldAndComeUp) {
    struct Expect {
        bool down, held, up;
    };
    // Down and up each last one frame, and held covers the press frame but not the release frame.
    // The last entry presses again to show that a release leaves nothing behind.
    const std::pair<bool, Expect> frames[] = {
        {true, {true, true, false}},    {true, {false, true, false}}, {false, {false, false, true}},
        {false, {false, false, false}}, {true, {true, true, false}},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const auto& [pressed, expect] = frames[i];
        frame({}, pressed ? std::initializer_list<Key>{Key::P} : std::initializer_list<Key>{});
        EXPECT_EQ(keyDown(Key::P), expect.down) << "frame " << i;
        EXPECT_EQ(keyHeld(Key::P), expect.held) << "frame " << i;
        EXPECT_EQ(keyUp(Key::P), expect.up) << "frame " << i;
        EXPECT_FALSE(keyHeld(Key::Escape) || keyDown(Key::Escape) || keyUp(Key::Escape));
    }
}

TEST_F(InputTest, NamedAxesReadArrowsAndLetters) {
    struct Case {
        std::initializer_list<Key> keys;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, as A and RightArrow give -1 + 1 = 0. Two keys for the same
    // direction count once, so LeftArrow and A give -1 and not -2.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::A}, -1, 0},
        {{Key::RightArrow}, 1, 0},
        {{Key::D}, 1, 0},
        {{Key::A, Key::RightArrow}, 0, 0},
        {{Key::LeftArrow, Key::A}, -1, 0},
        {{Key::UpArrow}, 0, 1},
        {{Key::W}, 0, 1},
        {{Key::DownArrow}, 0, -1},
        {{Key::S, Key::D}, 1, -1},
        {{Key::W, Key::DownArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        frame({}, c.keys);
        EXPECT_EQ(axis("Horizontal"), c.horizontal) << "case " << (&c - cases);
        EXPECT_EQ(axis("Vertical"), c.vertical) << "case " << (&c - cases);
    }
    // Both axes are at 1 here, so a 0 below can only mean that the name was not recognized. Names
    // must match exactly, including case and trailing spaces.
    frame({}, {Key::D, Key::W});
    for (std::string_view name : {"", "horizontal", "Jump", "Vertical "}) {
        EXPECT_EQ(axis(name), 0.0f) << '"' << name << '"';
    }
}

TEST_F(InputTest, AppEventsLastOneFrame) {
    source_.next.clear();
    source_.next.addAppEvent(AppEvent::FocusLost);
    source_.next.addAppEvent(AppEvent::Paused);
    input().beginFrame(frame_++);
    ASSERT_EQ(input().appEvents().size(), 2u);
    // Events keep the order in which they were added.
    EXPECT_EQ(input().appEvents()[0], AppEvent::FocusLost);
    EXPECT_EQ(input().appEvents()[1], AppEvent::Paused);
    frame({});
    EXPECT_TRUE(input().appEvents().empty());
}

TEST_F(InputTest, UiSelectionComesFromTheInstalledQuery) {
    EXPECT_FALSE(isUiControlSelected());
    bool selected = true;
    // The query captures the variable by reference, so the changes below show that it is asked on
    // each call and its answer is not kept.
    setUiSelectionQuery([&selected] { return selected; });
    EXPECT_TRUE(isUiControlSelected());
    selected = false;
    EXPECT_FALSE(isUiControlSelected());
    // Set back to true so that the false after the reset cannot come from the query itself.
    selected = true;
    input().reset();
    EXPECT_FALSE(isUiControlSelected()) << "reset removes the query";
}

TEST(RawInput, FingerIdsStayUniqueAndCapacityIsFixed) {
    RawInput raw;
    EXPECT_TRUE(raw.setFinger(7, {1, 1}));
    // A known id updates its entry in place and takes no second slot.
    EXPECT_TRUE(raw.setFinger(7, {2, 3}));
    ASSERT_EQ(raw.fingers().size(), 1u);
    EXPECT_EQ(raw.fingers()[0].position, glm::vec2(2, 3));

    // Finger 7 holds one slot already, so one fewer than the capacity fills the rest.
    for (int id = 20; id < 20 + kMaxFingers - 1; ++id) {
        EXPECT_TRUE(raw.setFinger(id, {0, 0}));
    }
    // When full, a new id is refused and the fingers already there stay.
    EXPECT_FALSE(raw.setFinger(100, {0, 0}));
    EXPECT_EQ(raw.fingers().size(), std::size_t(kMaxFingers));
    EXPECT_TRUE(raw.setFinger(7, {9, 9})) << "updating a finger already down still works";

    for (int i = 0; i < kMaxAppEventsPerFrame; ++i) {
        EXPECT_TRUE(raw.addAppEvent(AppEvent::Resumed));
    }
    EXPECT_FALSE(raw.addAppEvent(AppEvent::Quit));
}

TEST_F(InputTest, TenFingersLiftedAndTenNewOnesFitInOneFrame) {
    RawInput& next = source_.next;
    next.clear();
    for (int id = 0; id < kMaxFingers; ++id) {
        next.setFinger(id, {float(id), 0});
    }
    input().beginFrame(frame_++);
    next.clear();
    for (int id = kMaxFingers; id < 2 * kMaxFingers; ++id) {
        next.setFinger(id, {float(id), 0});
    }
    input().beginFrame(frame_++);
    // The ended touches of the last frame and the new ones share one list, so it has to hold twice
    // the number of fingers that can be down.
    ASSERT_EQ(touchCount(), 2 * kMaxFingers);
    for (int i = 0; i < touchCount(); ++i) {
        // The ids run from 0 without gaps and touches are sorted by id, so index and id are equal.
        EXPECT_EQ(getTouch(i).fingerId, i);
        EXPECT_EQ(getTouch(i).phase, i < kMaxFingers ? TouchPhase::Ended : TouchPhase::Began);
    }
}

}  // namespace
}  // namespace engine::input
