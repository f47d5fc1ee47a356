#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Gradient.h"
#include "engine/core/ValueCodec.h"

namespace engine::overlay {

// An inspector's working copy of one reflected field, in the shape a widget edits. Only the
// members that belong to `kind` are meaningful.
struct FieldValue {
    ValueKind kind = ValueKind::Bool;

    bool boolean = false;      // Bool
    std::int64_t integer = 0;  // Int
    double number = 0.0;       // Float
    // String: the text. Enum: the name of the current entry. Kinds the inspector does not
    // edit (references, lists, events, assets, records): a one-line summary to show.
    std::string text;
    // Vector: `size` components. Color: r, g, b, a. Rotation: euler angles in degrees.
    std::array<float, 4> floats{};
    int size = 0;
    // Enum: every entry, as the codec lists them.
    std::span<const EnumEntry> enumEntries;
    // Gradient: its keys and mode.
    Gradient gradient;
};

}  // namespace engine::overlay
