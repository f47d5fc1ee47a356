// The desktop input source: mouse buttons and touch-screen fingers as the game's fingers,
// SDL keys as the game's keys, and window events as the app's events.

#include "engine/platform/window/SdlInputSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/window/SdlKeyMap.h"

namespace engine::platform {
namespace {

using input::AppEvent;
using input::Key;
using input::RawInput;

// Feeds hand-made SDL events to an SdlInputSource and checks what the game would read each frame,
// without opening a window. The helpers fill zeroed events, send() hands a group of them to
// handleEvent, and poll() closes the frame and returns its fingers, keys and app events. What is
// held down lives in the source between polls, so the grouping of events into frames matters as
// much as their order. Two tests go further along the path: one reads the result through Input's
// touch phases, another passes the events through SDL's own queue first.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch; the default 0
// stands for a real mouse.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from its top-left corner, not in points:
// (0.5, 0.25) here is pixel (100, 299).
SDL_Event touch(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is filled in, not the scancode, so these tests cover keys by label and not by
// place on the keyboard.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event plainEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// A 100 x 200 point window whose drawable is 200 x 400 pixels (a high-density screen), so
// every position shows both the scale and the flip to a bottom-left origin.
class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSourceTest() { source.setSurfaceSize({100, 200}, {200, 400}); }

    // Each call is one frame and starts from an empty RawInput, so whatever is still down in the
    // result was remembered by the source.
    RawInput poll() {
        RawInput out;
        source.poll(frame_++, out);
        return out;
    }

    // There is no poll between the events, so one call puts them all in the same frame.
    void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            source.handleEvent(e);
    }

    // The ids keep the order in which the source lists the fingers; they are not sorted.
    static std::vector<int> ids(const RawInput& raw) {
        std::vector<int> result;
        for (const input::RawFinger& f : raw.fingers())
            result.push_back(f.id);
        return result;
    }

    // A missing finger gives (-1, -1), which no real position equals because positions are held
    // inside the screen. The comparison then fails without a null being read.
    static glm::vec2 at(const RawInput& raw, int id) {
        const input::RawFinger* f = raw.findFinger(id);
        EXPECT_NE(f, nullptr) << "finger " << id << " is not down";
        return f ? f->position : glm::vec2(-1.0f);
    }

    SdlInputSource source;
    long frame_ = 0;
};

TEST_F(SdlInputSourceTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        glm::vec2 point;
        glm::vec2 pixel;
    };
    // Points are doubled, then y is flipped against the last row, 399: (50, 100) gives x 100 and y
    // 399 - 200 = 199. (-5, 300) would be (-10, -201) and is clamped to (0, 0).
    const Case cases[] = {
        {{0, 0}, {0, 399}},       // top-left point: top pixel row
        {{50, 100}, {100, 199}},  // centre
        {{99.5f, 199.5f}, {199, 0}},
        {{-5, 300}, {0, 0}},  // outside the window: held to its edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(source.toScreen(c.point), c.pixel) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(SdlInputSourceTest, LeftButtonIsFingerZeroThatFollowsThePointerWhileHeld) {
    send({mouseMotion(10, 10)});
    EXPECT_TRUE(poll().fingers().empty()) << "moving without a button is no finger";

    send({mouseButton(SDL_BUTTON_LEFT, true, 25, 50)});
    RawInput raw = poll();
    EXPECT_EQ(ids(raw), std::vector<int>{0});
    EXPECT_EQ(at(raw, 0), glm::vec2(50, 299));

    EXPECT_EQ(at(poll(), 0), glm::vec2(50, 299)) << "a held button stays down";

    // Only (40, 70) may show: x 80, y 399 - 140 = 259.
    send({mouseMotion(30, 60), mouseMotion(40, 70)});
    EXPECT_EQ(at(poll(), 0), glm::vec2(80, 259)) << "the last motion of the frame counts";

    send({mouseButton(SDL_BUTTON_LEFT, false, 40, 70)});
    EXPECT_TRUE(poll().fingers().empty());
}

TEST_F(SdlInputSourceTest, AClickBetweenTwoFramesIsStillSeenForOneFrame) {
    // The release arrives before any poll has reported the press, so it must wait until one frame
    // has shown the finger; otherwise the click would be lost.
    send({mouseButton(SDL_BUTTON_LEFT, true, 10, 10), mouseButton(SDL_BUTTON_LEFT, false, 10, 10)});
    EXPECT_EQ(ids(poll()), std::vector<int>{0});
    EXPECT_TRUE(poll().fingers().empty());
}

TEST_F(SdlInputSourceTest, AQuickClickReachesTheGameAsBeganThenEnded) {
    input::Input& in = input::Input::instance();
    // Input is one shared instance, so it is reset before use and again at the end to keep this
    // test's touches out of others.
    in.reset();
    in.setSource(&source);
    send({mouseButton(SDL_BUTTON_LEFT, true, 10, 10), mouseButton(SDL_BUTTON_LEFT, false, 10, 10)});
    // Here beginFrame polls the source. Input derives the phases from presence: the finger is new
    // in frame 1, gone in frame 2, and forgotten in frame 3.
    in.beginFrame(1);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, input::TouchPhase::Began);
    in.beginFrame(2);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, input::TouchPhase::Ended);
    in.beginFrame(3);
    EXPECT_TRUE(in.touches().empty());
    in.reset();
}

// Right button and the pin key both put a second finger down at the pointer while the first
// stays where it was: one mouse turning something with two fingers.
class SecondFingerTest : public SdlInputSourceTest,
                         public ::testing::WithParamInterface<bool /*pin key*/> {
protected:
    // A key event has no position, so the second finger must use the last known pointer. The
    // button event carries (60, 100), the point the test has just moved to, so both variants
    // expect the same pixels.
    void secondFinger(bool down) {
        if (GetParam())
            send({keyEvent(SDLK_LCTRL, down)});
        else
            send({mouseButton(SDL_BUTTON_RIGHT, down, 60, 100)});
    }
};

TEST_P(SecondFingerTest, PinsTheFirstFingerAndFollowsThePointer) {
    send({mouseButton(SDL_BUTTON_LEFT, true, 50, 100), mouseMotion(60, 100)});
    secondFinger(true);
    RawInput raw = poll();
    EXPECT_EQ(ids(raw), (std::vector<int>{0, 1}));
    EXPECT_EQ(at(raw, 1), glm::vec2(120, 199));

    send({mouseMotion(70, 120)});
    raw = poll();
    EXPECT_EQ(at(raw, 0), glm::vec2(120, 199)) << "the first finger stays pinned";
    EXPECT_EQ(at(raw, 1), glm::vec2(140, 159));

    // The pointer is now at (70, 120), yet the first finger must not jump there, to (140, 159),
    // when the second lifts. It stays at its pinned place until the next motion.
    secondFinger(false);
    raw = poll();
    EXPECT_EQ(ids(raw), std::vector<int>{0});
    EXPECT_EQ(at(raw, 0), glm::vec2(120, 199));

    send({mouseMotion(20, 20)});
    EXPECT_EQ(at(poll(), 0), glm::vec2(40, 359)) << "the first finger follows the pointer again";
}

// Bool() runs each test with false and true; the lambda gives the two runs readable names in place
// of indexes.
INSTANTIATE_TEST_SUITE_P(RightButtonOrPinKey, SecondFingerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PinKey" : "RightButton"; });

TEST_F(SdlInputSourceTest, TouchFingersTakeTheLowestFreeIdsAndMadeUpMouseEventsAreIgnored) {
    send({mouseButton(SDL_BUTTON_LEFT, true, 0, 0)});  // the mouse holds id 0
    send({touch(SDL_FINGERDOWN, 1000, 0.5f, 0.25f), touch(SDL_FINGERDOWN, 2000, 0.0f, 1.0f)});
    // If this copy were taken as real, it would drag the held finger 0 to (180, 19).
    SDL_Event fromTouch = mouseMotion(90, 190, SDL_TOUCH_MOUSEID);
    send({fromTouch});
    RawInput raw = poll();
    EXPECT_EQ(ids(raw), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(at(raw, 0), glm::vec2(0, 399)) << "SDL's mouse copy of a touch moved nothing";
    EXPECT_EQ(at(raw, 1), glm::vec2(100, 299));
    EXPECT_EQ(at(raw, 2), glm::vec2(0, 0));

    // Lifting finger 1000 frees id 1, while finger 2000 keeps id 2: ids do not close up when a
    // lower one goes.
    send({touch(SDL_FINGERMOTION, 2000, 0.25f, 0.5f), touch(SDL_FINGERUP, 1000, 0.5f, 0.25f)});
    raw = poll();
    EXPECT_EQ(ids(raw), (std::vector<int>{0, 2}));
    EXPECT_EQ(at(raw, 2), glm::vec2(50, 199));

    send({touch(SDL_FINGERDOWN, 3000, 1.0f, 0.0f)});
    raw = poll();
    EXPECT_EQ(ids(raw), (std::vector<int>{0, 2, 1})) << "a new finger reuses the freed id";
    EXPECT_EQ(at(raw, 1), glm::vec2(199, 399));
}

TEST(SdlKeyMap, KeyCodesMapToTheGameKeysByTheirLabel) {
    struct Case {
        SDL_Keycode sdl;
        std::optional<Key> key;
    };
    // Several SDL keys may share a game key, as Return and keypad Enter do. Keys without a
    // counterpart give nullopt, including keypad 0, which is not treated as Digit0.
    const Case cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_DOWN, Key::DownArrow},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_F13, std::nullopt},
        {SDLK_CAPSLOCK, std::nullopt},
        {SDLK_KP_0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(SdlInputSourceTest, KeysAreHeldUntilReleasedAndAQuickPressLastsOneFrame) {
    send({keyEvent(SDLK_p, true)});
    EXPECT_TRUE(poll().keyHeld(Key::P));
    // A repeat event from a held key must neither release it nor count as a new press.
    send({keyEvent(SDLK_p, true, /*repeat=*/true)});
    EXPECT_TRUE(poll().keyHeld(Key::P));
    send({keyEvent(SDLK_p, false)});
    EXPECT_FALSE(poll().keyHeld(Key::P));

    // Escape goes down and up within one frame and still shows once. Caps Lock has no game key, so
    // the count below stays at 1.
    send(
        {keyEvent(SDLK_ESCAPE, true), keyEvent(SDLK_ESCAPE, false), keyEvent(SDLK_CAPSLOCK, true)});
    RawInput raw = poll();
    EXPECT_TRUE(raw.keyHeld(Key::Escape));
    EXPECT_EQ(raw.keys().count(), 1u);
    EXPECT_FALSE(poll().keyHeld(Key::Escape));
}

TEST_F(SdlInputSourceTest, WindowEventsBecomeAppEventsOnce) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<AppEvent> expected;
    };
    // Events that change nothing are dropped: a restore with no minimise before it, a second
    // minimise, the second of two background events, and the quit that follows a window close.
    const Case cases[] = {
        {"focus",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {AppEvent::FocusLost, AppEvent::FocusGained}},
        {"minimise and restore",
         {windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {AppEvent::Paused, AppEvent::Resumed}},
        {"background and foreground",
         {plainEvent(SDL_APP_WILLENTERBACKGROUND), plainEvent(SDL_APP_DIDENTERBACKGROUND),
          plainEvent(SDL_APP_DIDENTERFOREGROUND)},
         {AppEvent::Paused, AppEvent::Resumed}},
        {"closing", {windowEvent(SDL_WINDOWEVENT_CLOSE), plainEvent(SDL_QUIT)}, {AppEvent::Quit}},
    };
    for (const Case& c : cases) {
        // Each case needs its own source, because whether the app is paused is remembered from one
        // event to the next.
        SdlInputSource fresh;
        for (const SDL_Event& e : c.events)
            fresh.handleEvent(e);
        RawInput raw;
        fresh.poll(0, raw);
        EXPECT_EQ(std::vector<AppEvent>(raw.appEvents().begin(), raw.appEvents().end()), c.expected)
            << c.what;
        // The same RawInput is passed again on purpose: poll must clear the events left in it from
        // the frame before.
        fresh.poll(1, raw);
        EXPECT_TRUE(raw.appEvents().empty()) << c.what << ": events are reported once";
    }
}

TEST_F(SdlInputSourceTest, LosingFocusCancelsFingersAndReleasesKeys) {
    send({mouseButton(SDL_BUTTON_LEFT, true, 10, 10), touch(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
          keyEvent(SDLK_w, true)});
    // The result is not needed, but the frame is: the fingers and the key have to be seen down
    // before the focus goes.
    poll();
    send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    RawInput raw = poll();
    // Cancelled fingers are still listed for this one frame, so that the game can end their
    // touches; the key is simply no longer held.
    ASSERT_EQ(raw.fingers().size(), 2u);
    for (const input::RawFinger& f : raw.fingers())
        EXPECT_TRUE(f.cancelled) << "finger " << f.id;
    EXPECT_FALSE(raw.keyHeld(Key::W));

    // The button's release goes to another window; coming back, nothing is stuck down.
    send({mouseMotion(50, 50)});
    raw = poll();
    EXPECT_TRUE(raw.fingers().empty());
    EXPECT_FALSE(raw.keyHeld(Key::W));
}

TEST_F(SdlInputSourceTest, EventsQueuedThroughSdlArriveAsPushed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events that SDL queued while starting up are thrown away, so that the loop below handles the
    // two pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event down = mouseButton(SDL_BUTTON_LEFT, true, 50, 100);
    SDL_Event key = keyEvent(SDLK_SPACE, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        source.handleEvent(e);
    // SDL's events can be shut down before the poll, since the source has already taken in what it
    // needs.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    RawInput raw = poll();
    EXPECT_EQ(at(raw, 0), glm::vec2(100, 199));
    EXPECT_TRUE(raw.keyHeld(Key::Space));
}

}  // namespace
}  // namespace engine::platform
