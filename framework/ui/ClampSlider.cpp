/*
 * Turns swipes, buttons, dot toggles and the auto-slide timer into one page index and one
 * container position. An animated change sets _currentIndex, then SetPositionContainer records
 * where the move starts and ends, and onFrame eases the container there, reports the arrival and
 * switches on the dot. During a drag the pointer moves the container directly and onFrame only
 * measures the time. Pages can be chosen once setMax has run, which onCreate does with the number
 * of children.
 */
#include "framework/ui/ClampSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {
namespace {

// Clamped ease; t = 1 gives exactly b, so a finished move lands on its slot and is seen to.
float smoothStep(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, t = 0.5 gives 0.5.
    const float u = t * t * (3.0f - 2.0f * t);
    return u >= 1.0f ? b : a + (b - a) * u;
}

engine::SceneObject* childObject(const engine::Ref<engine::ui::RectTransform>& parent, int index) {
    const engine::ui::RectTransform* holder = parent.get();
    if (!holder)
        return nullptr;
    engine::Transform* child = holder->transform().child(index);
    return child ? child->sceneObject() : nullptr;
}

}  // namespace

void ClampSlider::describe(engine::TypeInfo<ClampSlider>& t) {
    using engine::Usage;
    t.field("listContainer", &ClampSlider::listContainer)
        .field("_currentIndex", &ClampSlider::_currentIndex, Usage::Runtime)
        .field("_max", &ClampSlider::_max, Usage::Runtime)
        .field("navDots", &ClampSlider::navDots)
        .field("canMove", &ClampSlider::canMove)
        .field("stopEventOneTime", &ClampSlider::stopEventOneTime, Usage::Runtime)
        .field("lockMenuWhenMove", &ClampSlider::lockMenuWhenMove)
        .field("spacing", &ClampSlider::spacing)
        .field("timerSlide", &ClampSlider::timerSlide, Usage::Runtime)
        .field("autoSlideOn", &ClampSlider::autoSlideOn)
        .field("timeBetweenSlide", &ClampSlider::timeBetweenSlide)
        .field("reverseSlide", &ClampSlider::reverseSlide, Usage::Runtime)
        .field("startSlotPosX", &ClampSlider::startSlotPosX, Usage::Runtime)
        .field("endSlotPosX", &ClampSlider::endSlotPosX, Usage::Runtime)
        .field("startTime", &ClampSlider::startTime, Usage::Runtime)
        .field("startSlideFx", &ClampSlider::startSlideFx, Usage::Runtime)
        .field("transitionDuration", &ClampSlider::transitionDuration)
        .field("mTimeDuration", &ClampSlider::mTimeDuration, Usage::Runtime)
        .field("mIsDrag", &ClampSlider::mIsDrag, Usage::Runtime)
        .field("mStartDragPosition", &ClampSlider::mStartDragPosition, Usage::Runtime)
        .field("mlastPosition", &ClampSlider::mlastPosition, Usage::Runtime)
        .field("offsetStartAutoSlide", &ClampSlider::offsetStartAutoSlide)
        .field("scrollSensibilityAutoSlide", &ClampSlider::scrollSensibilityAutoSlide)
        .method("Next", &ClampSlider::Next)
        .method("Previous", &ClampSlider::Previous)
        .method("Select", &ClampSlider::Select)
        .method("SelectWithToggle", &ClampSlider::SelectWithToggle)
        .method("Set", &ClampSlider::Set);
}

int ClampSlider::pageCount() const {
    const engine::ui::RectTransform* container = listContainer.get();
    return container ? container->transform().childCount() : 0;
}

int ClampSlider::usablePageCount() const {
    // A max above the page count must not send the carousel past its last page.
    return std::min(pageCount(), _max);
}

bool ClampSlider::isUsablePage(int id) const {
    return id >= 0 && id < usablePageCount();
}

void ClampSlider::onCreate() {
    setMax(pageCount());
}

void ClampSlider::setMax(int value) {
    _max = value;
    // With index 4 and a new limit of 3 the index becomes 2. A limit of zero or less is handled
    // apart, because std::clamp is undefined when its upper bound lies below the lower one.
    _currentIndex = value - 1 < 0 ? 0 : std::clamp(_currentIndex, 0, value - 1);
    // Pages are switched together with the dots: without navDots no page is hidden, and pages
    // beyond the number of dots keep their state.
    const engine::ui::RectTransform* dots = navDots.get();
    if (!dots)
        return;
    const int dotCount = dots->transform().childCount();
    for (int i = 0; i < dotCount; ++i) {
        const bool shown = i < value;
        childObject(navDots, i)->setActive(shown);
        if (engine::SceneObject* page = childObject(listContainer, i))
            page->setActive(shown);
    }
}

// One page back against the current direction, reflected at the ends. With 5 pages, running
// forwards at 0 gives −1 and so 1; running in reverse at 4 gives 5 and so 3.
int ClampSlider::previousIndex() const {
    const int k = reverseSlide ? _currentIndex + 1 : _currentIndex - 1;
    if (k < 0)
        return 1;
    if (k < _max)
        return k;
    return std::max(0, _max - 2);
}

void ClampSlider::Next() {
    if (!canMove)
        return;
    _currentIndex += 1;
    const int last = usablePageCount() - 1;
    // On the last page the index stays but the move still starts, which brings a container dragged
    // off its slot back. Without pages `last` is −1 and the index becomes 0.
    if (_currentIndex > last)
        _currentIndex = std::max(0, last);
    startMoveToCurrent();
}

void ClampSlider::Previous() {
    if (!canMove)
        return;
    _currentIndex = std::max(0, _currentIndex - 1);
    startMoveToCurrent();
}

void ClampSlider::startMoveToCurrent() {
    // The index already names the target page here, so the callback can read where the move is
    // going.
    if (beforeSliderMove)
        beforeSliderMove();
    // Next and Previous give the auto-slide a full wait again; Select leaves the timer as it is.
    timerSlide = timeBetweenSlide;
    SetPositionContainer(true);
}

void ClampSlider::Select(int id) {
    if (!canMove)
        return;
    engine::log("Select " + std::to_string(id));
    if (!isUsablePage(id))
        return;
    _currentIndex = id;
    if (beforeSliderMove)
        beforeSliderMove();
    SetPositionContainer(true);
}

void ClampSlider::SelectWithToggle(bool value) {
    // A dot being switched off is ignored; only the one going on names a page.
    if (!canMove || !value)
        return;
    if (stopEventOneTime) {
        stopEventOneTime = false;
        return;
    }
    const engine::ui::RectTransform* dots = navDots.get();
    const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    const engine::SceneObject* selected = events ? events->currentSelected() : nullptr;
    if (!dots || !selected)
        return;
    for (engine::Transform* dot : dots->transform().children()) {
        // Dots are told apart by name, so names under `navDots` have to differ: of two alike, the
        // first one is selected.
        if (dot->sceneObject()->name() == selected->name()) {
            Select(dot->siblingIndex());
            return;
        }
    }
}

// A jump runs neither beforeSliderMove nor sliderClamped.
void ClampSlider::Set(int id) {
    if (!canMove)
        return;
    if (!isUsablePage(id)) {
        engine::logError("ClampSlider " + sceneObject().path() + ": Set(" + std::to_string(id) +
                         ") is outside its " + std::to_string(usablePageCount()) + " usable pages");
        return;
    }
    _currentIndex = id;
    endSlotPosX = slotPositionOf(id);
    setContainerX(endSlotPosX);
    // Switching the dot on raises its value-changed event, which selectCurrentDot swallows: the
    // carousel is on the page already and must not start an animated move to it.
    selectCurrentDot();
}

void ClampSlider::SetPositionContainer(bool _slideFx) {
    const engine::ui::RectTransform* container = listContainer.get();
    // The move starts from where the container is now, be it mid-slide or wherever a drag left it.
    startSlotPosX = container ? container->anchoredPosition.x : 0.0f;
    endSlotPosX = slotPositionOf(_currentIndex);
    // onFrame eases the progress twice: 0.2 becomes 0.104, then about 0.03, so the head start
    // skips only some 3 % of the way.
    startTime = 0.2f;
    startSlideFx = _slideFx;
    if (!_slideFx) {
        if (sliderClamped)
            sliderClamped();
        selectCurrentDot();
    }
    // The auto-slide turns round at the ends: with 5 pages, heading for index 4 makes it run back
    // and heading for 0 makes it run forwards. In between it keeps its direction.
    if (_max == _currentIndex + 1)
        reverseSlide = true;
    else if (_currentIndex == 0)
        reverseSlide = false;
}

float ClampSlider::slotPositionOf(int index) const {
    const engine::SceneObject* page = childObject(listContainer, index);
    // Without such a page the present x is the target, so a move there ends on its first frame.
    if (!page)
        return listContainer ? listContainer->anchoredPosition.x : 0.0f;
    // Shifting the container by minus the page's own x cancels the page's offset. Page 2 at x 1600
    // with a spacing of 10 gives −1600 − 20 = −1620.
    return -page->transform().localPosition().x - spacing * static_cast<float>(index);
}

void ClampSlider::setContainerX(float x) {
    if (engine::ui::RectTransform* container = listContainer.get())
        container->anchoredPosition.x = x;
}

void ClampSlider::selectCurrentDot() {
    engine::SceneObject* dot = childObject(navDots, _currentIndex);
    if (!dot)
        return;
    // SelectWithToggle reads the event system's selection, so it is kept on the current page's
    // dot.
    if (engine::SceneObject* holder =
            engine::World::current().findObject(engine::ui::EventSystem::kObjectName)) {
        if (auto* events = holder->getComponent<engine::ui::EventSystem>())
            events->setSelected(dot);
    }
    auto* toggle = dot->getComponent<engine::ui::Toggle>();
    if (!toggle)
        return;
    // The dot's event comes back to SelectWithToggle within setIsOn. Ignore exactly that one:
    // the carousel is on the dot's page already. Cleared afterwards, so a dot that was on
    // already (no event) cannot swallow the player's next tap.
    stopEventOneTime = true;
    toggle->setIsOn(true);
    stopEventOneTime = false;
}

void ClampSlider::onFrame() {
    const float dt = engine::Time::deltaTime();
    // A drag holds back a running move and the auto-slide; onEndDrag divides the travel by the
    // time added up here.
    if (mIsDrag) {
        mTimeDuration += dt;
        return;
    }
    if (startSlideFx) {
        // A duration of zero or less finishes the move in one frame. At 1 second and frames of 0.1
        // s, progress goes 0.3, 0.4 and so on, arriving after about eight frames.
        startTime += transitionDuration > 0.0f ? dt / transitionDuration : 1.0f;
        const float x = smoothStep(startSlotPosX, endSlotPosX, smoothStep(0.0f, 1.0f, startTime));
        setContainerX(x);
        // Exact comparison works because smoothStep returns its end value itself at full progress.
        // It also ends a move whose start and end are the same.
        if (x == endSlotPosX) {
            // Cleared before the callback, so a callback that starts the next move keeps it.
            startSlideFx = false;
            if (sliderClamped)
                sliderClamped();
            // Released only if a swipe took the lock, and after sliderClamped has run.
            if (lockedMenus_) {
                lockedMenus_ = false;
                MenuManager::Instance()->UnlockMenu();
            }
            selectCurrentDot();
        }
        // The timer stands still during a move, so by default pages change every 3 + 0.8 seconds.
        return;
    }
    if (autoSlideOn) {
        // timerSlide starts at 0, so a carousel with autoSlideOn set from the outset slides on its
        // first frame.
        timerSlide -= dt;
        if (timerSlide <= 0.0f) {
            // Reloaded here too, because with canMove false the step returns before it restarts
            // the timer and would be tried again every frame.
            timerSlide = timeBetweenSlide;
            if (reverseSlide)
                Previous();
            else
                Next();
        }
    }
}

void ClampSlider::onBeginDrag(const engine::ui::PointerEventData& event) {
    if (!canMove)
        return;
    mStartDragPosition = glm::vec3(event.position, 0.0f);
    mlastPosition = mStartDragPosition;
    mIsDrag = true;
    mTimeDuration = 0.0f;
}

void ClampSlider::onDrag(const engine::ui::PointerEventData& event) {
    engine::ui::RectTransform* container = listContainer.get();
    if (!canMove || !mIsDrag || !container)
        return;
    // Adds the pointer's step since the previous event, so the container follows from wherever it
    // stood when the drag began.
    float x = container->anchoredPosition.x + (event.position.x - mlastPosition.x);
    mlastPosition = glm::vec3(event.position, 0.0f);
    // Limits the pull to the right: with the last page at x 1600 the container stops at 1600.
    // There is no limit to the left.
    if (const engine::SceneObject* last = childObject(listContainer, _max - 1))
        x = std::min(x, last->transform().localPosition().x);
    container->anchoredPosition.x = x;
}

void ClampSlider::onEndDrag(const engine::ui::PointerEventData& event) {
    if (!mIsDrag)
        return;
    // A drag cut short by canMove still ends, or the carousel would count it for ever.
    mIsDrag = false;
    if (!canMove)
        return;
    // Positive when the pointer went left, which asks for the next page.
    const float travel = mStartDragPosition.x - event.position.x;
    const float distance = std::fabs(travel);
    // A lift in the frame the drag began has no duration: any travel then counts as a flick.
    const float speed = mTimeDuration > 0.0f
                            ? distance / mTimeDuration
                            : (distance > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
    // One of the two is enough to change page. By default 100 pixels in 0.2 s make 500 per second
    // and count, while 100 pixels in 1 s ease back.
    if (speed < scrollSensibilityAutoSlide && distance < offsetStartAutoSlide) {
        SetPositionContainer(true);
        return;
    }
    // Locked before the move starts, so that onFrame finds the flag on arrival. A swipe beyond the
    // last page starts a move as well and releases the lock the same way.
    if (lockMenuWhenMove) {
        MenuManager::Instance()->LockMenu(false);
        lockedMenus_ = true;
    }
    if (travel > 0.0f)
        Next();
    else
        Previous();
}

}  // namespace BrumelGameEngine
