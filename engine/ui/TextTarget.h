#pragma once

#include <string_view>

#include "engine/core/Color.h"

namespace engine {
class Component;
}

namespace engine::ui {

// Code that writes a text it is given (a runner's name over its health bar, a damage number, a
// prize) may be handed a UI label (TextLabel, on any canvas) or a world text (WorldText): a
// field of type Ref<Behaviour> takes either from a file ("#engine::ui::TextLabel" or
// "#engine::WorldText"), and these reach whichever it is. Other components and nullptr are
// left alone (setters return false, getters give the fallback).
bool setText(Component* target, std::string_view text);
std::string_view textOf(const Component* target);
bool setTextColor(Component* target, Color color);
Color textColorOf(const Component* target, Color fallback = Color::white());
// Whether `target` is a text these functions reach.
bool isText(const Component* target);

}  // namespace engine::ui
