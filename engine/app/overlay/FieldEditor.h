#pragma once

#include <string>

#include "engine/app/overlay/FieldModel.h"

namespace engine::overlay {

// The one generic field editor: draws each inspected field of `owner` with the widget of its
// value kind (drags honour the field's range hint) and writes edits back through the model.
// Records nest as tree nodes. Must be called between ImGui::NewFrame and ImGui::Render.
// A refused edit leaves the field as it was and puts the reason into `lastProblem`.
// Returns true once an edit has been written, without drawing the fields after it: a setter's
// hooks may have taken the owner away, so the caller checks it before going on.
bool editFields(const FieldOwner& owner, bool editable, std::string& lastProblem);

}  // namespace engine::overlay
