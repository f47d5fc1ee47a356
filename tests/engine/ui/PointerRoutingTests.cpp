// Pointer routing: which element a touch reaches, clicks, drags, the selection, toggles.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/Input.h"

namespace engine::tests {
namespace {

// Counts calls made by wired events.
class ClickCounter : public Behaviour {
    ENGINE_TYPE("Test::UiClickCounter", engine::Behaviour)
public:
    int clicks = 0;
    std::vector<bool> values;
    // Wired events find their target method by name, so each method used in an event must be
    // listed here under the string the tests pass to add.
    static void describe(TypeInfo<ClickCounter>& t) {
        t.method("Count", &ClickCounter::Count).method("Take", &ClickCounter::Take);
    }
    void Count() { ++clicks; }
    void Take(bool value) { values.push_back(value); }
};

// Follows drags only, so presses stay with whatever handles them below.
class DragOnly : public Behaviour, public ui::DragHandler {
    ENGINE_TYPE("Test::UiDragOnly", engine::Behaviour)
public:
    // Separate counts let a test check that each begun drag also ends, however many moves lie
    // between.
    int begun = 0, moves = 0, ended = 0;
    void onBeginDrag(const ui::PointerEventData&) override { ++begun; }
    void onDrag(const ui::PointerEventData&) override { ++moves; }
    void onEndDrag(const ui::PointerEventData&) override { ++ended; }
};

// Reads the UI selection in its own onFrame, created before the event system.
class SelectionReader : public Behaviour {
    ENGINE_TYPE("Test::UiSelectionReader", engine::Behaviour)
public:
    // One entry is added for each frame, so index 0 holds frame 1 and index 5 holds frame 6.
    std::vector<bool> seen;
    void onFrame() override { seen.push_back(input::isUiControlSelected()); }
};

// Throws from every pointer and drag handler, after noting the call.
class ThrowingHandler : public Behaviour, public ui::PointerHandler, public ui::DragHandler {
    ENGINE_TYPE("Test::UiThrowingHandler", engine::Behaviour)
public:
    std::vector<std::string> seen;
    void onPointerDown(const ui::PointerEventData&) override { fail("onPointerDown"); }
    void onPointerUp(const ui::PointerEventData&) override { fail("onPointerUp"); }
    void onPointerClick(const ui::PointerEventData&) override { fail("onPointerClick"); }
    void onBeginDrag(const ui::PointerEventData&) override { fail("onBeginDrag"); }
    void onDrag(const ui::PointerEventData&) override { fail("onDrag"); }
    void onEndDrag(const ui::PointerEventData&) override { fail("onEndDrag"); }

private:
    void fail(const char* hook) {
        // The call is noted before the throw, so seen lists every handler that was reached
        // although none of them returns normally.
        seen.push_back(hook);
        throw std::runtime_error("handler broke");
    }
};

class PointerRouting : public UiTest {
protected:
    PointerRouting() : root(canvas().sceneObject()) {}
    SceneObject& root;
};

TEST_F(PointerRouting, TheTopMostTargetUnderThePointerWins) {
    ui::Image& back = image("Back", root, {0, 0}, {200, 200});
    ui::Image& front = image("Front", root, {50, 0}, {200, 200});  // later sibling: on top
    ui::Canvas& upper = canvas("Upper", 5);
    ui::Image& high = image("High", upper.sceneObject(), {-150, 0}, {100, 100});
    // Created last but with the lowest order, so a search that went by creation order would
    // wrongly prefer it.
    ui::Canvas& lower = canvas("Lower", -5);  // enabled last, yet drawn first
    ui::Image& low = image("Low", lower.sceneObject(), {50, 0}, {500, 500});
    // No frame runs in this test, so the UI is updated by hand before the first raycast.
    ui().update();

    struct Case {
        glm::vec2 at;
        SceneObject* expected;
    };
    // Offsets are from the screen centre (270, 480). Across x, Back covers 170 to 370, Front 220
    // to 420, High 70 to 170 and Low 70 to 570. So 200 lies in Back and Low, 300 in Back, Front
    // and Low, and 140 in High and Low.
    const Case cases[] = {
        {{200, 480}, &back.sceneObject()},   // the back image over the low canvas
        {{300, 480}, &front.sceneObject()},  // both images: the later sibling
        {{140, 480}, &high.sceneObject()},   // the canvas of higher sorting order
        {{500, 480}, &low.sceneObject()},    // only the low canvas
        {{10, 480}, nullptr},                // nothing there
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui().raycast(c.at), c.expected) << c.at.x;

    front.raycastTarget = false;
    EXPECT_EQ(ui().raycast({300, 480}), &back.sceneObject()) << "not a target: passes through";
}

TEST_F(PointerRouting, CanvasGroupsLetTouchesThroughOrRefuseClicks) {
    ui::Button& below = button("Below", root, {0, 0}, {200, 200});
    // The menu and its button lie over the centre of the button below, so one tap position tests
    // both layers.
    SceneObject& menu = box("Menu", root, {0, 0}, {300, 300});
    auto& group = menu.addComponent<ui::CanvasGroup>();
    ui::Button& above = button("Above", menu, {0, 0}, {100, 100});
    int belowClicks = 0, aboveClicks = 0;
    below.clickListeners.add([&] { ++belowClicks; });
    above.clickListeners.add([&] { ++aboveClicks; });
    eventSystem();

    // Locked menu: touches pass through to what lies behind it.
    group.blocksPointer = false;
    touches.tap(2, {270, 480});
    // Not interactable: the menu still catches the touch, but its button refuses it.
    touches.tap(5, {270, 480});
    // Stops after frame 4, between the tap at frame 2 and the one at frame 5, so that the group's
    // settings can change while no finger is down.
    frames(4);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 0);
    group.blocksPointer = true;
    group.interactable = false;
    frames(3);
    // The count below stays at 1 because a group that is not interactable still blocks. Refusing a
    // click does not hand the touch on to what lies behind.
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_FALSE(above.isInteractable());

    // ignoreParentGroups on the button's own group starts afresh.
    auto& own = above.sceneObject().addComponent<ui::CanvasGroup>();
    // The menu's group is still not interactable at this point, so the button can only become
    // interactable by ignoring it.
    own.ignoreParentGroups = true;
    EXPECT_TRUE(above.isInteractable());
}

TEST_F(PointerRouting, AButtonClicksWhenTheFingerLiftsOverItAgain) {
    struct Gesture {
        const char* name;
        glm::vec2 down, up;
        int clicks;
    };
    // The button covers x 170 to 370 and y 430 to 530. The first gesture moves but stays inside,
    // and the other two have exactly one end outside at y 800.
    const Gesture gestures[] = {
        {"press and release over it", {270, 480}, {280, 470}, 1},
        {"release outside", {270, 480}, {270, 800}, 0},
        {"press outside, release over it", {270, 800}, {270, 480}, 0},
    };
    auto& counter = createObject("Counter").addComponent<ClickCounter>();
    ui::Button& b = button("Play", root, {0, 0}, {200, 100});
    // Two routes are tested side by side: a method wired by name and a plain listener. Both must
    // fire once for each click.
    b.onClick.add(counter, "Count");
    int listened = 0;
    b.clickListeners.add([&] { ++listened; });
    eventSystem();
    // Each gesture takes three frames and they start four apart, at frames 2, 6 and 10. That
    // leaves one idle frame between them, and frame ends at 14 for the last tap.
    long frame = 2;
    for (const Gesture& g : gestures) {
        touches.down(frame, 0, g.down).move(frame + 1, 0, g.up).up(frame + 2, 0);
        frame += 4;
    }
    // The counters are never reset, so the expected value is a running sum. It stays at 1 when a
    // later gesture gives no click.
    int expected = 0;
    for (const Gesture& g : gestures) {
        // Four frames cover one whole gesture: frames 1 to 4 take in the first, 5 to 8 the second
        // and 9 to 12 the third.
        frames(4);
        expected += g.clicks;
        EXPECT_EQ(counter.clicks, expected) << g.name;
        EXPECT_EQ(listened, expected) << g.name;
    }
    b.interactable = false;
    touches.tap(frame, {270, 480});
    frames(3);
    EXPECT_EQ(counter.clicks, expected) << "a disabled button does nothing";
}

TEST_F(PointerRouting, DragsReachTheDragHandlerPastTheThreshold) {
    SceneObject& panel = box("Panel", root, {0, 0}, {540, 400});
    panel.addComponent<ui::Image>();
    auto& probe = panel.addComponent<PointerProbe>();
    eventSystem();
    // 200 pixels right in 4 steps of 50, then up.
    touches.drag(2, 0, {100, 480}, {300, 480}, 4);
    playScript();
    // The first step of 50 pixels already passes the threshold, so begin and drag arrive together,
    // both at 150 and not at the press position. Nothing else takes the press, so the release
    // still clicks the panel, after up and before end.
    const std::vector<std::string> expected = {"down:100,480", "begin:150,480", "drag:150,480",
                                               "drag:200,480", "drag:250,480",  "drag:300,480",
                                               "up:300,480",   "click:300,480", "end:300,480"};
    EXPECT_EQ(probe.seen, expected);
}

TEST_F(PointerRouting, AHandlerThatThrowsIsLoggedPerCallAndTheGesturesGoOn) {
    SceneObject& panel = box("Panel", root, {0, 0}, {540, 400});
    panel.addComponent<ui::Image>();
    auto& handler = panel.addComponent<ThrowingHandler>();
    // Placed 400 pixels above the centre, at y 830 to 930, clear of the panel that ends at 680.
    // Its click therefore does not pass through the throwing handler.
    ui::Button& below = button("Below", root, {0, 400}, {200, 100});
    int clicks = 0;
    below.clickListeners.add([&] { ++clicks; });
    eventSystem();
    touches.drag(2, 0, {100, 480}, {300, 480}, 4);
    // Starts after the drag has ended, to show that exceptions in one gesture leave no state
    // behind that blocks the next.
    touches.tap(12, {270, 880});
    playScript();

    // Nine calls: one press, one begin, four steps, then up, click and end. A throw in one handler
    // must not skip those that follow it.
    const std::vector<std::string> expected = {"onPointerDown", "onBeginDrag",    "onDrag",
                                               "onDrag",        "onDrag",         "onDrag",
                                               "onPointerUp",   "onPointerClick", "onEndDrag"};
    EXPECT_EQ(handler.seen, expected) << "every event of the drag, each once";
    std::vector<std::string> lines;
    for (const std::string& hook : expected)
        lines.push_back("Exception in " + hook + " of Test::UiThrowingHandler on " + panel.path() +
                        ": handler broke");
    // Comparing the whole list checks the order and the text, and also that nothing else was
    // logged as an error.
    EXPECT_EQ(log.errors(), lines);
    EXPECT_EQ(clicks, 1) << "the next gesture works";
}

TEST_F(PointerRouting, ADragTakesTheFingerFromAButtonBelowTheDragHandler) {
    SceneObject& strip = box("Strip", root, {0, 0}, {540, 300});
    strip.addComponent<ui::Image>();
    auto& drag = strip.addComponent<DragOnly>();
    // The page is a child of the strip, so the press lands on the button while the drag handler is
    // found on its parent.
    ui::Button& page = button("Page", strip, {0, 0}, {200, 200});
    int clicks = 0;
    page.clickListeners.add([&] { ++clicks; });
    eventSystem();

    touches.drag(2, 0, {270, 480}, {276, 480}, 2);  // under the 10 pixel threshold
    // 100 pixels in 5 steps is 20 a step, so the first step already starts the drag and the button
    // loses its click.
    touches.drag(8, 0, {270, 480}, {170, 480}, 5);  // a swipe
    playScript();
    EXPECT_EQ(clicks, 1) << "only the short move clicks";
    EXPECT_EQ(drag.begun, 1);
    EXPECT_EQ(drag.ended, 1);
    EXPECT_GE(drag.moves, 4);
    // The button got the press but no click, so its pressed state has to be cleared when the drag
    // takes over.
    EXPECT_FALSE(page.isPressed());
}

TEST_F(PointerRouting, PressingAControlSelectsItUntilAPressElsewhere) {
    // Created ahead of the event system on purpose, so that its onFrame comes first and the order
    // of updates is put to the test.
    auto& reader = createObject("Reader").addComponent<SelectionReader>();
    ui::Button& b = button("Button", root, {0, 0}, {200, 100});
    ui::EventSystem& events = eventSystem();
    touches.down(2, 0, {270, 480}).up(3, 0);  // on the button
    touches.down(6, 0, {270, 900}).up(7, 0);  // on empty screen
    frames(1);
    EXPECT_FALSE(input::isUiControlSelected());
    frames(1);  // frame 2: the press
    EXPECT_EQ(events.currentSelected(), &b.sceneObject());
    EXPECT_TRUE(input::isUiControlSelected());
    // Runs frames 3 to 5, past the release at frame 3, so the selection is seen to outlast the
    // press itself.
    frames(3);
    EXPECT_EQ(events.currentSelected(), &b.sceneObject()) << "kept after the click";
    frames(1);  // frame 6: the press elsewhere
    EXPECT_EQ(events.currentSelected(), nullptr);
    EXPECT_FALSE(input::isUiControlSelected());
    // The reader runs before the event system each frame, yet sees each press in its frame.
    ASSERT_GE(reader.seen.size(), 6u);
    EXPECT_TRUE(reader.seen[1]) << "frame 2";
    EXPECT_FALSE(reader.seen[5]) << "frame 6";

    // A control that refuses presses is not selected; the query goes once the system does.
    b.interactable = false;
    touches.tap(20, {270, 480});
    // Six frames have run, so 15 more reach frame 21 and take in the tap at frame 20.
    frames(15);
    EXPECT_EQ(events.currentSelected(), nullptr);
    // Setting the selection from code works even for a control that is not interactable; only
    // presses are refused. This gives the query something to lose when the system is disabled.
    events.setSelected(&b.sceneObject());
    EXPECT_TRUE(input::isUiControlSelected());
    events.setEnabled(false);
    EXPECT_FALSE(input::isUiControlSelected());
}

TEST_F(PointerRouting, TogglesFlipAndAGroupKeepsOneOn) {
    auto& counter = createObject("Counter").addComponent<ClickCounter>();
    auto& group = createObject("Dots").addComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> dots;
    for (int i = 0; i < 3; ++i) {
        SceneObject& dot =
            box("Dot" + std::to_string(i), root, {-100.0f + 100.0f * i, 0}, {50, 50});
        dot.addComponent<ui::Image>();
        auto& lit = image("Lit", dot, {0, 0}, {30, 30});
        auto& t = dot.addComponent<ui::Toggle>();
        t.graphic = &lit;
        // The starting state is set without notice and before the listener is added, so
        // counter.values holds only the changes that the taps cause.
        t.setIsOnWithoutNotify(i == 0);
        t.setGroup(&group);
        t.onValueChanged.add(counter, "Take");
        dots.push_back(&t);
    }
    eventSystem();
    touches.tap(2, {370, 480});  // dot 2
    touches.tap(5, {370, 480});  // dot 2 again: stays on, the group allows no switch-off
    playScript();
    EXPECT_FALSE(dots[0]->isOn());
    EXPECT_FALSE(dots[1]->isOn());
    EXPECT_TRUE(dots[2]->isOn());
    // The group switches the old toggle off before the new one reports on, hence false and then
    // true. The second tap adds no value, since a toggle that stays on has not changed.
    EXPECT_EQ(counter.values, (std::vector<bool>{false, true})) << "dot 0 off, dot 2 on";
    // The graphic stays in place and is hidden through its tint: alpha 0 for off and 1 for on.
    EXPECT_EQ(dots[0]->graphic->tint().a, 0.0f);
    EXPECT_EQ(dots[2]->graphic->tint().a, 1.0f);

    // Once switching off is allowed, the last toggle can go off and leave the group with none on.
    group.allowSwitchOff = true;
    dots[2]->setIsOn(false);
    EXPECT_FALSE(group.anyTogglesOn());
}

}  // namespace
}  // namespace engine::tests
