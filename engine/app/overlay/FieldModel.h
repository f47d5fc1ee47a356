#pragma once

// What the inspector shows of a component and how edits reach it, free of any widget code:
// every field is read and written through its reflected description and codec, so one
// editor serves every component type.

#include <string>
#include <vector>

#include "engine/app/overlay/FieldValue.h"
#include "engine/core/Component.h"
#include "engine/core/TypeDesc.h"

namespace engine::overlay {

// Where reflected fields live: a description and the object its field addresses are
// relative to (a component as its Object*, or a nested record's own address).
struct FieldOwner {
    const TypeDesc* type = nullptr;
    void* self = nullptr;
};

FieldOwner fieldOwnerOf(Component& component);

struct InspectedField {
    const FieldDesc* desc = nullptr;
    // Authored and of a kind with an editor; shown-only fields and references, lists,
    // events and assets are displayed read-only.
    bool editable = false;
};

// Kinds the inspector can turn into a widget and write back.
bool isEditableKind(ValueKind kind);

// The fields shown for `type`, bases first: authored and shown-only ones. Runtime state is
// left out, and so is a behaviour's enabled flag: the inspector shows it as the
// component's own checkbox because it must change through setEnabled to run the hooks.
std::vector<InspectedField> inspectedFields(const TypeDesc& type);

// The field's current value as an editable copy.
FieldValue readField(const FieldDesc& field, const FieldOwner& owner);

// Writes an edited value back through the field's codec, checked as a data file's value
// would be (integer bounds, enum names, ...). Returns false and leaves the field unchanged
// when the value is refused or the kind cannot be edited; `problem` then says why.
bool writeField(const FieldDesc& field, const FieldOwner& owner, const FieldValue& value,
                std::string* problem = nullptr);

// A record-valued field as the owner of its own fields; an empty owner for other kinds.
FieldOwner nestedRecord(const FieldDesc& field, const FieldOwner& owner);

}  // namespace engine::overlay
