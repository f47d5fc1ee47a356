#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Callbacks.h"

namespace BrumelGameEngine {

// A horizontal carousel: the pages are the children of `listContainer`, side by side, and the
// container is eased so that the current page is centred. The player swipes it (the event
// system's drags over the carousel's area reach it), taps next and previous buttons (Next,
// Previous) or taps navigation dots, one toggle per page under `navDots`, whose value-changed
// events call SelectWithToggle. It can slide on its own every timeBetweenSlide seconds,
// running to the last page and back. Every operation does nothing while `canMove` is false.
//
// Moves and the auto-slide timer follow the game's frame time (they stand still at time
// scale 0).
class ClampSlider : public engine::Behaviour, public engine::ui::DragHandler {
    ENGINE_TYPE("BrumelGameEngine::ClampSlider", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<ClampSlider>& t);

    // ---- settings ----
    engine::Ref<engine::ui::RectTransform> listContainer;
    // Run when a page has been reached, and when a move towards a page starts. Set by code.
    Callback sliderClamped;
    Callback beforeSliderMove;
    engine::Ref<engine::ui::RectTransform> navDots;
    bool canMove = true;
    // Lock the menus while a swipe-started move runs.
    bool lockMenuWhenMove = false;
    // Extra container offset per page index.
    float spacing = 0.0f;
    bool autoSlideOn = false;
    float timeBetweenSlide = 3.0f;  // seconds
    // Seconds of a full move; a move starts at 20 % progress, so it lasts 0.8 of this.
    float transitionDuration = 1.0f;
    // A swipe at least this long (pixels), or at least this fast (pixels per second), changes
    // page; anything shorter and slower eases back to the current page.
    float offsetStartAutoSlide = 400.0f;
    float scrollSensibilityAutoSlide = 350.0f;

    // ---- state ----
    int _currentIndex = 0;
    int _max = 0;
    // Swallow the next dot event: the one the carousel raises itself by switching on the dot
    // of the page it has reached (after Set, and at the end of a move).
    bool stopEventOneTime = false;
    float timerSlide = 0.0f;
    bool reverseSlide = false;
    float startSlotPosX = 0.0f;
    float endSlotPosX = 0.0f;
    float startTime = 0.0f;
    bool startSlideFx = false;
    float mTimeDuration = 0.0f;
    bool mIsDrag = false;
    glm::vec3 mStartDragPosition{0.0f};
    glm::vec3 mlastPosition{0.0f};

    int currentIndex() const { return _currentIndex; }
    int max() const { return _max; }
    // Usable pages: the index is clamped into them, and pages beyond them are hidden with their
    // dots.
    void setMax(int value);
    // The page an automatic slide would come back from.
    int previousIndex() const;
    // A move animation runs or a drag is in progress.
    bool isMoving() const { return startSlideFx || mIsDrag; }

    void Next();
    void Previous();
    // Eases to page `id`; ids outside the usable pages are ignored.
    void Select(int id);
    // For the dots' value-changed events: selects the page of the dot the event system has
    // selected.
    void SelectWithToggle(bool value);
    // Jumps to page `id` without animation.
    void Set(int id);

    void onCreate() override;
    void onFrame() override;

    void onBeginDrag(const engine::ui::PointerEventData& event) override;
    void onDrag(const engine::ui::PointerEventData& event) override;
    void onEndDrag(const engine::ui::PointerEventData& event) override;

private:
    void SetPositionContainer(bool _slideFx);
    void startMoveToCurrent();
    // Container x that centres page `index`.
    float slotPositionOf(int index) const;
    void setContainerX(float x);
    void selectCurrentDot();
    int pageCount() const;
    // Pages that exist and lie below `max`.
    int usablePageCount() const;
    bool isUsablePage(int id) const;

    // The menus were locked by a swipe and are unlocked when its move ends; moves started
    // otherwise leave a lock taken by someone else alone.
    bool lockedMenus_ = false;
};

}  // namespace BrumelGameEngine
