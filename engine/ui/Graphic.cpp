/*
 * Multiplies a graphic's colour by its tint, channel by channel; groupAlpha scales only the alpha,
 * so fading never shifts the hue.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Graphic::describe(TypeInfo<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawnColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * groupAlpha};
}

}  // namespace engine::ui
