#pragma once

#include <initializer_list>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeDesc.h"

namespace engine {

// Reading, writing and copying all reflected fields of one object or record. `self` is
// the object as its Object* (components, scene objects) or the record's own address.

// Sets the fields named in `data` (a JSON object). Fields the file does not name keep their
// defaults. Unknown names and runtime-only fields are errors; `skipKeys` are left to the
// caller (such as a component's "type").
void readFields(const TypeDesc& type, void* self, const DataValue& data, ReadContext& ctx,
                std::initializer_list<std::string_view> skipKeys = {});

// Authored fields only: what a file would hold.
void writeFields(const TypeDesc& type, const void* self, nlohmann::json& out,
                 const WriteContext& ctx);

// Copies authored fields, remapping references through `ctx` (template cloning).
void copyFields(const TypeDesc& type, void* dst, const void* src, const CloneContext& ctx);

}  // namespace engine
