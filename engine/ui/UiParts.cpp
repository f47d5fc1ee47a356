/*
 * Sorts an object's components into the slots the UI pass uses, in one walk over the component
 * list. Each component's dynamic type is compared with the known UI types, and take fills a slot
 * only while it is empty.
 */
#include "engine/ui/UiParts.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {

// The UI types are final and live in one program, so their type_info objects are unique and
// comparing addresses is exact (and far cheaper than a name comparison).
template <typename T>
bool isExactly(const std::type_info& type) {
    // Matches the exact type and no base class, so a new Graphic or Selectable type needs its own
    // branch in uiPartsOf to be seen.
    return &type == &typeid(T);
}

template <typename T>
void take(T*& slot, Component& component) {
    // The static_cast checks nothing; the caller must have matched the type first.
    if (!slot)
        slot = static_cast<T*>(&component);
}

}  // namespace

UiParts uiPartsOf(const SceneObject& object) {
    UiParts parts;
    // Component order decides which one wins: with an Image followed by a TextLabel, graphic is
    // the Image and the label is left out. Button and Toggle share the selectable slot in the same
    // way.
    for (const auto& owned : object.components()) {
        Component& component = *owned;
        const std::type_info& type = typeid(component);
        if (isExactly<RectTransform>(type)) {
            take(parts.rect, component);
        } else if (isExactly<Image>(type)) {
            take<Graphic>(parts.graphic, static_cast<Image&>(component));
        } else if (isExactly<TextLabel>(type)) {
            take<Graphic>(parts.graphic, static_cast<TextLabel&>(component));
        } else if (isExactly<CanvasGroup>(type)) {
            take(parts.group, component);
        } else if (isExactly<Canvas>(type)) {
            take(parts.canvas, component);
        } else if (isExactly<Button>(type)) {
            take<Selectable>(parts.selectable, static_cast<Button&>(component));
        } else if (isExactly<Toggle>(type)) {
            take<Selectable>(parts.selectable, static_cast<Toggle&>(component));
        } else if (isExactly<RectMask>(type)) {
            take(parts.mask, component);
        } else if (isExactly<SafeAreaFitter>(type)) {
            take(parts.fitter, component);
        }
    }
    return parts;
}

}  // namespace engine::ui
