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
    // Authored, writable and of a kind with an editor. Shown settings, runtime state,
    // references, lists, events and assets are displayed read-only.
    bool editable = false;
};

// Kinds the inspector can turn into a widget and write back.
bool isEditableKind(ValueKind kind);

// Every field of `type`, bases first, runtime state included (read-only). Properties are
// edited through their setters, so an edit takes effect at once (a behaviour's "enabled"
// runs its hooks, a collider's "isTrigger" rebuilds its shape).
std::vector<InspectedField> inspectedFields(const TypeDesc& type);

// The field's current value as an editable copy.
FieldValue readField(const FieldDesc& field, const FieldOwner& owner);

// Writes an edited value back through the field's description, checked as a data file's
// value would be (range, integer bounds, enum names, ...). Returns false and leaves the
// field unchanged when the value is refused or the field cannot be edited; `problem` then
// says why.
bool writeField(const FieldDesc& field, const FieldOwner& owner, const FieldValue& value,
                std::string* problem = nullptr);

// A record-valued member as the owner of its own fields; an empty owner for other kinds and
// for properties (a property's record has no storage to edit in place).
FieldOwner nestedRecord(const FieldDesc& field, const FieldOwner& owner);

}  // namespace engine::overlay
