/*
 * Reads and writes the text and colour of a component that may be a TextLabel or a WorldText.
 * visitText finds the concrete type and hands it to a generic lambda, so both types need members
 * named text and color.
 */
#include "engine/ui/TextTarget.h"

#include <type_traits>

#include "engine/render/WorldText.h"
#include "engine/ui/TextLabel.h"

namespace engine::ui {

namespace {

// Calls fn with the label or world text `target` is, keeping its constness.
template <typename C, typename Fn>
bool visitText(C* target, Fn&& fn) {
    using Label = std::conditional_t<std::is_const_v<C>, const TextLabel, TextLabel>;
    using World = std::conditional_t<std::is_const_v<C>, const WorldText, WorldText>;
    // dynamic_cast turns a null target into null, so nullptr falls through both tests to false.
    if (auto* label = dynamic_cast<Label*>(target)) {
        fn(*label);
        return true;
    }
    if (auto* world = dynamic_cast<World*>(target)) {
        fn(*world);
        return true;
    }
    return false;
}

}  // namespace

bool setText(Component* target, std::string_view text) {
    return visitText(target, [&](auto& t) { t.text.assign(text); });
}

// The view points into the component's own string, so copy it before that text changes or the
// component goes away.
std::string_view textOf(const Component* target) {
    std::string_view out;
    visitText(target, [&](auto& t) { out = t.text; });
    return out;
}

bool setTextColor(Component* target, Color color) {
    return visitText(target, [&](auto& t) { t.color = color; });
}

Color textColorOf(const Component* target, Color fallback) {
    visitText(target, [&](auto& t) { fallback = t.color; });
    return fallback;
}

bool isText(const Component* target) {
    return visitText(target, [](auto&) {});
}

}  // namespace engine::ui
