/*
 * Turns the frame's touches into calls on UI handlers, giving each finger a slot from press to
 * release. process() brings the UI up to date, cancels fingers that are gone, then passes touches
 * to press, move or release by their phase. A press stores the hit object and the nearest handlers
 * in the slot; later calls go to those stored handlers, wherever the finger is by then. Enabling a
 * system makes it the current one and installs the selection query, which can itself start the
 * frame's routing.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/HookCall.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

Ref<EventSystem>& currentSystem() {
    static Ref<EventSystem> system;
    return system;
}

// Components that are not behaviours have no enabled state to ask for, so they count as usable.
bool isUsable(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->isActiveAndEnabled();
}

// The nearest usable component of kind I on `object` or its parents.
template <typename I>
Component* findUp(SceneObject* object) {
    // An unusable component is skipped and the search goes on upwards, so a disabled handler
    // inside a larger one leaves the touch to the outer one. Within one object the first match in
    // component order wins.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& owned : t->sceneObject()->components()) {
            if (dynamic_cast<I*>(owned.get()) && isUsable(*owned))
                return owned.get();
        }
    }
    return nullptr;
}

// The handler interface of a remembered component, if it is still there and usable.
template <typename I>
I* handler(const Ref<Component>& ref) {
    // Looked up at every call, because a handler that ran earlier may have disabled or removed
    // this component.
    Component* c = ref.get();
    return c && isUsable(*c) ? dynamic_cast<I*>(c) : nullptr;
}

// Handlers are game code: one that throws is logged like any hook, and the pointer's state
// (already updated) goes on.
template <typename I, typename Fn>
void send(const Ref<Component>& ref, const char* hook, Fn&& fn) {
    if (I* h = handler<I>(ref))
        callHook(ref.get(), hook, [&] { fn(*h); });
}

bool selectionQuery() {
    EventSystem* events = EventSystem::current();
    if (!events)
        return false;
    // Routes the touches first, so a query made before the event system's own onFrame already
    // reflects this frame's presses.
    events->process();
    return events->currentSelected() != nullptr;
}

}  // namespace

void EventSystem::describe(TypeInfo<EventSystem>& t) {
    t.field("dragThreshold", &EventSystem::dragThreshold, FieldHints{.unit = "px"});
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    EventSystem* system = currentSystem().get();
    return system && system->isActiveAndEnabled() ? system : nullptr;
}

void EventSystem::onEnabled() {
    currentSystem() = this;
    input::setUiSelectionQuery(&selectionQuery);
}

void EventSystem::onDisabled() {
    // Held fingers are forgotten without further handler calls; their later moves find no slot and
    // are ignored until they land again.
    for (Pointer& p : pointers_)
        p = Pointer{};
    // Another system may have been enabled since and taken over; its entry and query must stay.
    if (currentSystem().get() == this) {
        currentSystem().reset();
        input::setUiSelectionQuery(nullptr);
    }
}

void EventSystem::onFrame() {
    process();
}

bool EventSystem::isPointerOverUi(int fingerId) const {
    for (const Pointer& p : pointers_) {
        if (p.active && p.fingerId == fingerId)
            return static_cast<bool>(p.pressObject);
    }
    return false;
}

EventSystem::Pointer* EventSystem::pointerFor(int fingerId) {
    for (Pointer& p : pointers_) {
        if (p.active && p.fingerId == fingerId)
            return &p;
    }
    return nullptr;
}

void EventSystem::process() {
    const long frame = Time::frameCount();
    if (frame == processedFrame_)
        return;
    // Marked before any handler runs: a handler that queries the selection comes back into
    // process(), which must return at once rather than route the touches twice.
    processedFrame_ = frame;

    UiSystem* ui = UiSystem::ofCurrentWorld();
    // Must come before the touches, since press and release hit-test the UI.
    if (ui)
        ui->update();
    const auto touches = input::touches();

    // A finger that vanished without ending (input source changed) is cancelled.
    for (Pointer& p : pointers_) {
        if (!p.active)
            continue;
        bool present = false;
        for (const input::Touch& t : touches)
            present = present || t.fingerId == p.fingerId;
        if (!present) {
            input::Touch gone;
            gone.fingerId = p.fingerId;
            // The last known position makes the delta of this made-up touch zero.
            gone.position = p.position;
            gone.phase = input::TouchPhase::Canceled;
            release(p, gone, ui, false);
        }
    }

    for (const input::Touch& touch : touches) {
        Pointer* p = pointerFor(touch.fingerId);
        switch (touch.phase) {
            case input::TouchPhase::Began:
                // A finger that lands while its slot is still active has missed its end, so the
                // old press is closed without a click first.
                if (p)
                    release(*p, touch, ui, false);
                // When no slot is free, the new finger is ignored until it lifts and lands again.
                for (Pointer& free : pointers_) {
                    if (!free.active) {
                        press(free, touch, ui);
                        break;
                    }
                }
                break;
            case input::TouchPhase::Moved:
            case input::TouchPhase::Stationary:
                if (p)
                    move(*p, touch);
                break;
            case input::TouchPhase::Ended:
                if (p)
                    release(*p, touch, ui, true);
                break;
            case input::TouchPhase::Canceled:
                if (p)
                    release(*p, touch, ui, false);
                break;
        }
    }
}

// `current` comes from the caller: a fresh hit on press and release, but the press object during
// moves, which do no raycast.
PointerEventData EventSystem::eventData(const Pointer& p, glm::vec2 delta,
                                        SceneObject* current) const {
    PointerEventData data;
    data.pointerId = p.fingerId;
    data.position = p.position;
    data.delta = delta;
    data.pressPosition = p.pressPosition;
    data.pressObject = p.pressObject.get();
    data.currentObject = current;
    data.dragging = p.dragging;
    return data;
}

void EventSystem::press(Pointer& p, const input::Touch& touch, UiSystem* ui) {
    p = Pointer{};
    p.active = true;
    p.fingerId = touch.fingerId;
    p.pressPosition = touch.position;
    p.position = touch.position;

    SceneObject* hit = ui ? ui->raycast(touch.position) : nullptr;
    p.pressObject = hit;

    // A press anywhere but on the selected control (or inside it) drops the selection.
    Component* selectable = findUp<Selectable>(hit);
    SceneObject* pressedSelectable = selectable ? &selectable->sceneObject() : nullptr;
    // Pressing a label inside the selected button finds that button, so the selection stays; a
    // press on empty space gives null and clears it.
    if (pressedSelectable != selected_.get())
        selected_.reset();

    p.pressHandler = findUp<PointerHandler>(hit);
    p.dragHandler = findUp<DragHandler>(hit);
    p.eligibleForClick = true;
    // Sent last, so the slot is complete if the handler asks isPointerOverUi about this finger.
    send<PointerHandler>(p.pressHandler, "onPointerDown", [&](PointerHandler& h) {
        h.onPointerDown(eventData(p, {0.0f, 0.0f}, hit));
    });
}

void EventSystem::move(Pointer& p, const input::Touch& touch) {
    const glm::vec2 delta = touch.position - p.position;
    p.position = touch.position;
    // Measures the straight line from the landing point, not the path travelled: with a threshold
    // of 10, an offset of (6, 8) has length 10 and begins the drag, while jitter around the start
    // does not.
    if (!p.dragging && p.dragHandler &&
        glm::length(p.position - p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        send<DragHandler>(p.dragHandler, "onBeginDrag", [&](DragHandler& d) {
            d.onBeginDrag(eventData(p, delta, p.pressObject.get()));
        });
        // The drag takes the finger over from a different press handler: no click for it.
        if (p.pressHandler && p.pressHandler.get() != p.dragHandler.get()) {
            send<PointerHandler>(p.pressHandler, "onPointerUp", [&](PointerHandler& h) {
                h.onPointerUp(eventData(p, delta, p.pressObject.get()));
            });
            // With the handler cleared, release has nobody to send a second onPointerUp to.
            p.pressHandler.reset();
            p.eligibleForClick = false;
        }
    }
    // The move that begins a drag gets here too, so onBeginDrag is followed by onDrag with the
    // same delta; a resting finger sends nothing.
    if (p.dragging && delta != glm::vec2(0.0f)) {
        send<DragHandler>(p.dragHandler, "onDrag", [&](DragHandler& d) {
            d.onDrag(eventData(p, delta, p.pressObject.get()));
        });
    }
}

void EventSystem::release(Pointer& p, const input::Touch& touch, UiSystem* ui, bool canClick) {
    const glm::vec2 delta = touch.position - p.position;
    p.position = touch.position;
    SceneObject* over = ui ? ui->raycast(touch.position) : nullptr;
    // Built while the slot is still filled, because eventData reads the slot.
    const PointerEventData data = eventData(p, delta, over);
    // Handlers may start new presses; work from a copy and free the slot first.
    const Pointer done = p;
    p = Pointer{};

    if (auto* h = handler<PointerHandler>(done.pressHandler)) {
        Component* pressed = done.pressHandler.get();
        callHook(pressed, "onPointerUp", [&] { h->onPointerUp(data); });
        // Compares handlers, not graphics: pressing a button's icon and lifting over its label
        // still clicks, as both lead up to the same button.
        if (canClick && done.eligibleForClick &&
            findUp<PointerHandler>(over) == done.pressHandler.get())
            callHook(pressed, "onPointerClick", [&] { h->onPointerClick(data); });
    }
    if (done.dragging) {
        // send checks the handler again, so one disabled by the calls above gets no onEndDrag.
        send<DragHandler>(done.dragHandler, "onEndDrag",
                          [&](DragHandler& d) { d.onEndDrag(data); });
    }
}

}  // namespace engine::ui
