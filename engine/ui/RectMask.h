#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine::ui {

// Cuts what lies below this object to its rectangle: graphics are drawn (and catch touches)
// only inside it. The cut is the rectangle's screen bounding box, so it suits unrotated
// panels (a scrolling list, a carousel's window). Nested masks cut to their overlap.
class RectMask final : public Behaviour {
    ENGINE_TYPE("engine::ui::RectMask", engine::Behaviour)
public:
    static void describe(TypeInfo<RectMask>&) {}
};

}  // namespace engine::ui
