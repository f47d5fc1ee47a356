#include "engine/app/overlay/FieldEditor.h"

#include <cstdint>

#include <imgui.h>
#include <imgui_stdlib.h>

namespace engine::overlay {
namespace {

float dragSpeed(const FieldHints& hints, float fallback) {
    return hints.hasRange && hints.max > hints.min ? (hints.max - hints.min) / 200.0f : fallback;
}

// True when the widget changed `value`.
bool drawWidget(const FieldDesc& field, FieldValue& value) {
    const char* label = field.name.c_str();
    const FieldHints& hints = field.hints;
    const ImGuiSliderFlags clamp = hints.hasRange ? ImGuiSliderFlags_AlwaysClamp : 0;
    switch (value.kind) {
        case ValueKind::Bool:
            return ImGui::Checkbox(label, &value.boolean);
        case ValueKind::Int: {
            const std::int64_t low = static_cast<std::int64_t>(hints.min);
            const std::int64_t high = static_cast<std::int64_t>(hints.max);
            return ImGui::DragScalar(label, ImGuiDataType_S64, &value.integer,
                                     dragSpeed(hints, 0.2f), hints.hasRange ? &low : nullptr,
                                     hints.hasRange ? &high : nullptr, nullptr, clamp);
        }
        case ValueKind::Float: {
            const double low = hints.min;
            const double high = hints.max;
            return ImGui::DragScalar(label, ImGuiDataType_Double, &value.number,
                                     dragSpeed(hints, 0.01f), hints.hasRange ? &low : nullptr,
                                     hints.hasRange ? &high : nullptr, "%.3f", clamp);
        }
        case ValueKind::String:
            return ImGui::InputText(label, &value.text);
        case ValueKind::Enum: {
            bool changed = false;
            if (ImGui::BeginCombo(label, value.text.c_str())) {
                for (const std::string& name : value.enumNames) {
                    const bool current = name == value.text;
                    if (ImGui::Selectable(name.c_str(), current) && !current) {
                        value.text = name;
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        case ValueKind::Color:
            return ImGui::ColorEdit4(label, value.floats.data(), ImGuiColorEditFlags_Float);
        case ValueKind::Vector:
            return ImGui::DragScalarN(label, ImGuiDataType_Float, value.floats.data(), value.size,
                                      dragSpeed(hints, 0.01f),
                                      hints.hasRange ? &hints.min : nullptr,
                                      hints.hasRange ? &hints.max : nullptr, "%.3f", clamp);
        case ValueKind::Rotation:
            return ImGui::DragFloat3(label, value.floats.data(), 0.5f, 0.0f, 0.0f, "%.1f deg");
        default:
            ImGui::LabelText(label, "%s", value.text.c_str());
            return false;
    }
}

void editField(const InspectedField& field, const FieldOwner& owner, bool editable,
               std::string& lastProblem) {
    const FieldDesc& desc = *field.desc;
    if (FieldOwner record = nestedRecord(desc, owner); record.type) {
        if (ImGui::TreeNode(desc.name.c_str())) {
            editFields(record, editable && desc.usage == Usage::Authored, lastProblem);
            ImGui::TreePop();
        }
        return;
    }
    FieldValue value = readField(desc, owner);
    const bool canEdit = editable && field.editable;
    ImGui::BeginDisabled(!canEdit && isEditableKind(value.kind));
    const bool changed = drawWidget(desc, value);
    ImGui::EndDisabled();
    if (!desc.hints.unit.empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("%.*s", static_cast<int>(desc.hints.unit.size()),
                            desc.hints.unit.data());
    }
    if (changed && canEdit) {
        std::string problem;
        if (!writeField(desc, owner, value, &problem))
            lastProblem = desc.name + ": " + problem;
    }
}

}  // namespace

void editFields(const FieldOwner& owner, bool editable, std::string& lastProblem) {
    for (const InspectedField& field : inspectedFields(*owner.type)) {
        ImGui::PushID(field.desc);
        editField(field, owner, editable, lastProblem);
        ImGui::PopID();
    }
}

}  // namespace engine::overlay
