/*
 * Describes the group's settings as named fields, with 0 to 1 as the range hint for alpha.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void CanvasGroup::describe(TypeInfo<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha, FieldHints{.min = 0.0f, .max = 1.0f})
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksPointer", &CanvasGroup::blocksPointer)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::ui
