#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class UiDrawBuilder;

// Something a canvas draws in its rectangle: an image or a text label. Drawn colour is
// color x tint x the canvas groups' alpha; a graphic whose drawn alpha is 0 adds nothing.
// With raycastTarget it catches touches over its rectangle (whatever its alpha), which then
// go to the pointer handlers on its object and its parents (EventSystem.h).
class Graphic : public Behaviour {
    ENGINE_TYPE("engine::ui::Graphic", engine::Behaviour)
public:
    static void describe(TypeInfo<Graphic>& t);

    Color color = Color::white();
    bool raycastTarget = true;

    // Multiplier owned by the control that drives this graphic (a button's state colour, a
    // toggle's check mark shown or hidden); kept apart from `color` so that tweens of the colour
    // and the control do not overwrite each other. White by default; not saved.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    // color x tint with the alpha also multiplied by `groupAlpha`.
    Color drawnColor(float groupAlpha) const;

    // Adds the graphic's shapes for `rect` (its local rectangle) in `drawn` colour.
    virtual void addGeometry(UiDrawBuilder& out, const Rect& rect, Color drawn) = 0;

private:
    Color tint_ = Color::white();
};

}  // namespace engine::ui
