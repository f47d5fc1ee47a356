/*
 * Declares the text's fields and keeps the enabled texts in one shared list, which enabledTexts()
 * hands out. No layout or drawing happens here.
 */
#include "engine/render/WorldText.h"

#include "engine/render/EnabledList.h"

namespace engine {

namespace {

render::EnabledList<WorldText>& enabledList() {
    return render::enabledListOf<WorldText, 256>();
}

}  // namespace

// Repeats the removal done in onDisabled(), so the list cannot keep a pointer to a destroyed text.
WorldText::~WorldText() {
    enabledList().remove(this);
}

void WorldText::describe(TypeInfo<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("font", &WorldText::font)
        .field("fontSize", &WorldText::fontSize, FieldHints{.unit = "metres"})
        .field("color", &WorldText::color)
        .field("outlineColor", &WorldText::outlineColor)
        .field("outlineWidth", &WorldText::outlineWidth, FieldHints{.unit = "metres"})
        .field("alignment", &WorldText::alignment)
        .field("verticalAlignment", &WorldText::verticalAlignment)
        .field("sortingOrder", &WorldText::sortingOrder);
}

void WorldText::onEnabled() {
    enabledList().add(this);
}

void WorldText::onDisabled() {
    enabledList().remove(this);
}

// The span owns nothing, so callers should not enable or disable texts while walking it.
std::span<WorldText* const> WorldText::enabledTexts() {
    return enabledList().items();
}

}  // namespace engine
