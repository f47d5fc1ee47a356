#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

template <>
struct EnumTraits<TextAlignment> {
    static constexpr std::array<std::pair<std::string_view, TextAlignment>, 3> entries{{
        {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},
        {"Right", TextAlignment::Right},
    }};
};
template <>
struct EnumTraits<TextVerticalAlignment> {
    static constexpr std::array<std::pair<std::string_view, TextVerticalAlignment>, 3> entries{{
        {"Top", TextVerticalAlignment::Top},
        {"Middle", TextVerticalAlignment::Middle},
        {"Bottom", TextVerticalAlignment::Bottom},
    }};
};

// Text drawn in the world (floating damage numbers, labels over props). It lies in the object's
// local XY plane facing -Z, like a sprite: a camera looking along +Z reads it left to right.
// Lines are separated by '\n'. The object's origin is the anchor: `alignment` says whether the
// lines start at it, centre on it or end at it, `verticalAlignment` whether the block of lines
// hangs below it, centres on it or stands on it. `fontSize` is the height of one line in metres
// (before the object's scale). The back end lays the glyphs out with the UI's fonts; this
// component only describes what to draw. Text is always blended: ordered by sortingOrder, then
// back to front, with the sprites (see RenderQueue.h).
//
// An outline (outlineWidth metres wide, before the object's scale, in outlineColor) is drawn
// behind the glyphs when outlineWidth is above 0.
//
// File fields: "text", "font" (a font name such as "Lato-Bold"; empty: the UI's default font),
// "fontSize", "color", "outlineColor", "outlineWidth", "alignment", "verticalAlignment",
// "sortingOrder".
class WorldText : public Behaviour {
    ENGINE_TYPE("engine::WorldText", engine::Behaviour)
public:
    ~WorldText() override;
    static void describe(TypeInfo<WorldText>& t);

    std::string text;
    std::string font;
    float fontSize = 0.5f;
    Color color = Color::white();
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    int sortingOrder = 0;

    void onEnabled() override;
    void onDisabled() override;

    static std::span<WorldText* const> enabledTexts();
};

}  // namespace engine
