// The carousel: swipes through the real event system, dots, max, automatic sliding and the
// menu lock of swipe-started moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Page.h"
#include "framework/ui/ClampSlider.h"
#include "framework/ui/FrameworkUiTypes.h"

namespace BrumelGameEngine {
namespace {

// Drives a carousel loaded from a test scene with scripted touches and direct calls, then checks
// its index, container position, dots and callbacks. Touches are scheduled by absolute frame
// number, so a script has to be laid down before its frames run. Two callbacks record the index
// when a move starts and when it arrives, which tells animated moves from jumps. A derived fixture
// adds a menu page to check which moves lock it.
constexpr float kPageWidth = 540.0f;
constexpr float kCarouselY = 480.0f;  // the middle of the swipe area
// Touch positions of the dots, 40 pixels apart and indexed by page, so a tap at kDotAt[1] asks for
// page 1.
constexpr glm::vec2 kDotAt[] = {{210, 180}, {250, 180}, {290, 180}, {330, 180}};

// The carousel of tests/data/ui_framework: four pages 540 pixels apart, one dot per page,
// moves of 0.5 s from 20 % progress (0.4 s, 24 frames), a slide every second.
class Carousel : public engine::tests::UiTest {
protected:
    Carousel() {
        // The types are registered before the scene is loaded, because its components are found by
        // type name.
        registerFrameworkUiTypes();
        world().addLoadedScene(engine::SceneLoader::loadFile(
            std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "ui_framework" / "Carousel.scene.json",
            "Carousel"));
        slider = world().findObject("/Canvas/Carousel")->getComponent<ClampSlider>();
        // The index has already changed when this runs, so moves holds the target page, not the
        // page being left.
        slider->beforeSliderMove = [this] { moves.push_back(slider->currentIndex()); };
        slider->sliderClamped = [this] { reached.push_back(slider->currentIndex()); };
        frames(1);  // lays the pages out
    }

    float containerX() const { return slider->listContainer->anchoredPosition.x; }
    // The container moves left to bring later pages into view: page 2 is in place at -1080.
    static float slotOf(int page) { return -kPageWidth * static_cast<float>(page); }
    // Through the hierarchy: hidden pages and dots are not found by name.
    engine::SceneObject& page(int index) {
        return *slider->listContainer->transform().child(index)->sceneObject();
    }
    engine::SceneObject& dotObject(int index) {
        return *slider->navDots->transform().child(index)->sceneObject();
    }
    engine::ui::Toggle& dot(int index) {
        return *dotObject(index).getComponent<engine::ui::Toggle>();
    }
    // Takes an absolute frame number, so calls must go forward in time; a frame already passed
    // would give a negative count.
    void runUntilFrame(long frame) { frames(static_cast<int>(frame - engine::Time::frameCount())); }
    // Forty frames outlast the 24 of a move, so a move already under way has ended afterwards.
    void settle() { frames(40); }

    ClampSlider* slider = nullptr;
    std::vector<int> moves;    // currentIndex at each beforeSliderMove
    std::vector<int> reached;  // currentIndex at each sliderClamped
};

TEST_F(Carousel, ASlowShortSwipeEasesBackAndAFastOneOfAFewPixelsChangesPage) {
    struct Gesture {
        const char* name;
        float fromX, toX;
        long frames;
        bool canMove;
        int expectedPage;
    };
    // Every gesture starts on page 1. The drag begins 10 pixels after the finger lands, so the
    // distance the carousel judges is the travel after that.
    const Gesture gestures[] = {
        {"slow short swipe left (about 70 px in 0.9 s)", 300, 220, 60, true, 1},
        {"slow short swipe right", 220, 300, 60, true, 1},
        {"fast flick left (about 27 px in 3 frames)", 300, 260, 3, true, 2},
        {"fast flick right", 260, 300, 3, true, 0},
        {"slow but long swipe left (over 400 px)", 500, 40, 120, true, 2},
        {"fast flick while it may not move", 300, 260, 3, false, 1},
    };
    long start = 10;
    std::vector<long> starts;
    for (const Gesture& g : gestures) {
        touches.drag(start, 0, {g.fromX, kCarouselY}, {g.toX, kCarouselY}, g.frames);
        starts.push_back(start);
        // The gap of 80 frames leaves room for the 2 frames after release and the 40 of settling.
        // The first gesture starts at 10 and lasts 60, so the second starts at 150, while the
        // checks of the first end at frame 112.
        start += g.frames + 80;
    }
    for (std::size_t i = 0; i < std::size(gestures); ++i) {
        const Gesture& g = gestures[i];
        SCOPED_TRACE(g.name);
        runUntilFrame(starts[i] - 1);
        // Movement is allowed again before the reset to page 1, so the previous gesture's setting
        // cannot affect it. The record is cleared last, leaving only moves caused by the gesture.
        slider->canMove = true;
        slider->Set(1);
        slider->canMove = g.canMove;
        moves.clear();
        runUntilFrame(starts[i] + g.frames + 2);  // the finger is up
        EXPECT_FALSE(slider->mIsDrag);
        settle();
        EXPECT_EQ(slider->currentIndex(), g.expectedPage);
        EXPECT_EQ(containerX(), slotOf(g.expectedPage));
        EXPECT_FALSE(slider->isMoving());
        if (g.expectedPage == 1) {
            EXPECT_TRUE(moves.empty()) << "easing back is no move to another page";
        } else {
            EXPECT_EQ(moves, std::vector<int>{g.expectedPage}) << "one move, no echo of the dot";
            EXPECT_TRUE(dot(g.expectedPage).isOn());
        }
    }
}

TEST_F(Carousel, TheContainerFollowsTheFingerWhileDragging) {
    // The step from 400 to 380 is spent on recognising the drag and does not shift the container,
    // which is why the result is -80 and not -100.
    touches.down(5, 0, {400, kCarouselY}).move(6, 0, {380, kCarouselY});  // begins the drag
    touches.move(7, 0, {330, kCarouselY}).move(8, 0, {300, kCarouselY});
    runUntilFrame(8);
    EXPECT_TRUE(slider->isMoving());
    EXPECT_EQ(containerX(), -80.0f);  // from 380 to 300
}

TEST_F(Carousel, MaxHidesThePagesAndDotsBeyondItAndClampsTheIndex) {
    EXPECT_EQ(slider->max(), 4) << "the page count, at creation";
    slider->Set(3);
    // Page 3 is no longer usable, so the index drops to the last page that is, 2 - 1 = 1.
    slider->setMax(2);
    EXPECT_EQ(slider->currentIndex(), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page(i).activeSelf(), i < 2);
        EXPECT_EQ(dotObject(i).activeSelf(), i < 2);
    }
    slider->Next();
    EXPECT_EQ(slider->currentIndex(), 1) << "Next stays on the last usable page";

    // With no usable page the index rests at 0, not -1, although page 0 is hidden too. The index
    // alone therefore does not tell whether a page is showing.
    slider->setMax(0);
    EXPECT_EQ(slider->currentIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(page(i).activeSelf());
        EXPECT_FALSE(dotObject(i).activeSelf());
    }
    slider->setMax(4);
    EXPECT_TRUE(page(3).activeSelf());
}

TEST_F(Carousel, AMaxAboveThePageCountDoesNotRunPastTheLastPage) {
    // A maximum of 6 does not create pages, so Next must also respect the four that exist.
    // Otherwise it would reach index 4 and slide to an empty slot at -2160.
    slider->setMax(6);
    slider->Set(3);
    slider->Next();
    EXPECT_EQ(slider->currentIndex(), 3);
    settle();
    EXPECT_EQ(containerX(), slotOf(3));
}

TEST_F(Carousel, SetJumpsWithoutAnimationAndIgnoresTheDotEventItRaises) {
    slider->Set(2);
    EXPECT_EQ(containerX(), slotOf(2));
    EXPECT_TRUE(dot(2).isOn());
    EXPECT_FALSE(dot(0).isOn()) << "the dots' group";
    EXPECT_EQ(engine::ui::EventSystem::current()->currentSelected(), &dot(2).sceneObject());
    EXPECT_FALSE(slider->isMoving()) << "the dot's event started no animated move";
    EXPECT_TRUE(moves.empty());
    frames(30);
    EXPECT_EQ(containerX(), slotOf(2));

    // Set onto the page it is on (its dot on already, so no event comes): the next tap on a
    // dot is the player's, and it is not swallowed.
    slider->Set(2);
    // The tap is set two frames ahead of the current one, so it still lies in the future when the
    // script plays.
    touches.tap(engine::Time::frameCount() + 2, kDotAt[1]);
    playScript();
    settle();
    EXPECT_EQ(moves, std::vector<int>{1});
    EXPECT_EQ(slider->currentIndex(), 1);
    EXPECT_EQ(containerX(), slotOf(1));
    EXPECT_TRUE(log.contains("Select 1"));
}

TEST_F(Carousel, SetAndSelectIgnorePagesOutsideTheUsableOnes) {
    // These are an index below the range, one past the real pages, and a real page hidden by the
    // maximum of 3. Each request is dropped, not clamped to the nearest page.
    for (int id : {-1, 4, 3}) {
        SCOPED_TRACE(id);
        slider->setMax(3);
        slider->Select(id);
        slider->Set(id);
        EXPECT_EQ(slider->currentIndex(), 0);
        EXPECT_EQ(containerX(), 0.0f);
    }
    EXPECT_TRUE(moves.empty());
}

TEST_F(Carousel, NextOnTheLastPageEasesBackOntoIt) {
    slider->Set(3);
    // The offset gives the move a distance to cover. The index does not change, yet both callbacks
    // run with 3, unlike a swipe that eases back, which reports no move.
    slider->listContainer->anchoredPosition.x += 50.0f;  // pulled off a little
    slider->Next();
    EXPECT_EQ(slider->currentIndex(), 3);
    EXPECT_EQ(moves, std::vector<int>{3});
    EXPECT_TRUE(slider->isMoving());
    settle();
    EXPECT_EQ(containerX(), slotOf(3));
    EXPECT_EQ(reached, std::vector<int>{3});
    EXPECT_FALSE(slider->isMoving());
}

TEST_F(Carousel, AutomaticSlidingRunsToTheLastPageAndBack) {
    slider->autoSlideOn = true;
    std::vector<int> shown{slider->currentIndex()};
    // Replaces the fixture's callback, so arrivals go to shown and reached stays empty.
    slider->sliderClamped = [&] { shown.push_back(slider->currentIndex()); };
    // The frame limit turns a stalled slider into a failed comparison instead of an endless loop.
    // Eight entries are the starting page and seven arrivals, enough to see the direction turn at
    // both ends.
    for (int i = 0; i < 1200 && shown.size() < 8; ++i)
        frames(1);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
}

TEST_F(Carousel, AMoveEasesOverTheTransitionFromTwentyPercent) {
    slider->Next();
    frames(12);  // half way in time: 0.2 + 12/60 / 0.5 = 0.6 of the progress
    // The smoothing curve is applied twice: 0.6 becomes 0.648, then about 0.7155, which puts the
    // container near -386.4 on its way to -540.
    const float eased = 0.6f * 0.6f * (3.0f - 2.0f * 0.6f);
    const float twiceEased = eased * eased * (3.0f - 2.0f * eased);
    EXPECT_NEAR(containerX(), slotOf(1) * twiceEased, 0.5f);
    // Twelve more frames complete the progress: 0.2 + 24/60 / 0.5 = 1.0.
    frames(12);
    EXPECT_EQ(containerX(), slotOf(1));
    EXPECT_EQ(reached, std::vector<int>{1});
}

// Makes a page the current menu and turns on menu locking for the slider. The base constructor has
// run by then, so slider already points at the loaded carousel.
class CarouselInAMenu : public Carousel {
protected:
    CarouselInAMenu() {
        engine::SceneObject& shop = engine::createObject("Shop");
        shop.addComponent<engine::ui::CanvasGroup>();
        page = &shop.addComponent<Page>();
        MenuManager::Instance()->CurrentMenu = page;
        slider->lockMenuWhenMove = true;
    }
    // Hides the base fixture's page(int) helper: in these tests the name means the menu page, not
    // a page of the carousel.
    Page* page = nullptr;
};

TEST_F(CarouselInAMenu, ASwipeLocksTheMenusUntilItsMoveEnds) {
    touches.drag(10, 0, {300, kCarouselY}, {260, kCarouselY}, 3);  // a flick
    // The flick lasts from frame 10 to 13, so at 14 the finger is up and the move it started is
    // still running.
    runUntilFrame(14);
    EXPECT_TRUE(slider->isMoving());
    EXPECT_TRUE(page->isLocked());
    settle();
    EXPECT_EQ(slider->currentIndex(), 1);
    EXPECT_FALSE(page->isLocked());
}

TEST_F(CarouselInAMenu, OnlySwipesLockAndTheyLeaveOtherLocksAlone) {
    touches.drag(10, 0, {300, kCarouselY}, {220, kCarouselY}, 60);  // eases back
    runUntilFrame(72);
    EXPECT_FALSE(page->isLocked());
    settle();
    EXPECT_EQ(slider->currentIndex(), 0);

    // A move started by Next takes no lock of its own, so its end must not release the one held
    // here.
    page->Lock();  // someone else's lock, say a transition
    slider->Next();
    settle();
    EXPECT_EQ(slider->currentIndex(), 1);
    EXPECT_TRUE(page->isLocked());
}

}  // namespace
}  // namespace BrumelGameEngine
