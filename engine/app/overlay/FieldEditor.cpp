/*
 * Draws a type's fields as ImGui widgets and writes changes back to the live owner. For each
 * field, editField either opens a nested record, which leads back into editFields, or reads the
 * value into a local FieldValue, lets drawWidget alter that copy and hands it to writeField. The
 * value is read afresh on each call, so no edit is kept between frames. A successful write ends
 * the whole walk, and the steps left on the way out touch ImGui's stacks but not the owner.
 */
#include "engine/app/overlay/FieldEditor.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

namespace engine::overlay {
namespace {

// The value change per pixel of mouse travel. A proper range is crossed in 200 pixels, so 0 to 10
// gives 0.05; an open, empty or reversed range takes the fallback.
float dragSpeed(const FieldHints& hints, float fallback) {
    return hints.min && hints.max && *hints.max > *hints.min ? (*hints.max - *hints.min) / 200.0f
                                                             : fallback;
}

// The ends of a field's range for a drag widget; an open end is the type's own limit.
template <typename N>
struct Bounds {
    // With a minimum of 0 and no maximum, the std::int64_t form holds 0 and the largest 64-bit
    // integer.
    N low, high;
    explicit Bounds(const FieldHints& hints)
        : low(hints.min ? static_cast<N>(*hints.min) : std::numeric_limits<N>::lowest()),
          high(hints.max ? static_cast<N>(*hints.max) : std::numeric_limits<N>::max()) {}
};

// A strip showing the gradient, then its keys, each editable; true when a key changed.
bool drawGradient(const char* label, Gradient& gradient) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::CalcItemWidth();
    const float height = ImGui::GetFrameHeight();
    constexpr int kSteps = 32;
    // Each step is a quad whose left and right edges take the colours at its two ends, so
    // neighbours meet in the same colour. Step 8 runs from 0.25 to 0.28125 of the width.
    for (int i = 0; i < kSteps; ++i) {
        const float t0 = static_cast<float>(i) / kSteps;
        const float t1 = static_cast<float>(i + 1) / kSteps;
        const Color a = gradient.evaluate(t0);
        const Color b = gradient.evaluate(t1);
        draw->AddRectFilledMultiColor(ImVec2(origin.x + width * t0, origin.y),
                                      ImVec2(origin.x + width * t1, origin.y + height),
                                      ImGui::GetColorU32(ImVec4(a.r, a.g, a.b, a.a)),
                                      ImGui::GetColorU32(ImVec4(b.r, b.g, b.b, b.a)),
                                      ImGui::GetColorU32(ImVec4(b.r, b.g, b.b, b.a)),
                                      ImGui::GetColorU32(ImVec4(a.r, a.g, a.b, a.a)));
    }
    // Draw list calls do not move the layout cursor, so an empty item of the same size reserves
    // the strip's space.
    ImGui::Dummy(ImVec2(width, height));
    ImGui::SameLine();
    ImGui::TextUnformatted(label);
    if (!ImGui::TreeNode("keys"))
        return false;
    // The widgets edit copies; the gradient itself stays unchanged until setKeys receives both
    // lists together.
    std::vector<GradientColorKey> colors = gradient.colorKeys();
    std::vector<GradientAlphaKey> alphas = gradient.alphaKeys();
    bool changed = false;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        changed |= ImGui::ColorEdit3("colour", &colors[i].color.r, ImGuiColorEditFlags_Float);
        changed |= ImGui::SliderFloat("at", &colors[i].time, 0.0f, 1.0f);
        ImGui::PopID();
    }
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        // Colour and alpha keys both have a slider labelled "at"; the offset keeps alpha key 0 (ID
        // 1000) apart from colour key 0 (ID 0).
        ImGui::PushID(static_cast<int>(1000 + i));
        changed |= ImGui::SliderFloat("alpha", &alphas[i].alpha, 0.0f, 1.0f);
        changed |= ImGui::SliderFloat("at", &alphas[i].time, 0.0f, 1.0f);
        ImGui::PopID();
    }
    if (colors.size() < Gradient::kMaxKeys && ImGui::SmallButton("+ colour")) {
        // The new key takes the colour the gradient had at 0.5 before this call's edits, since
        // those are not applied yet.
        colors.push_back({gradient.evaluate(0.5f), 0.5f});
        changed = true;
    }
    ImGui::SameLine();
    // The button goes away at one key, so removing can never empty the list.
    if (colors.size() > 1 && ImGui::SmallButton("- colour")) {
        colors.pop_back();
        changed = true;
    }
    ImGui::SameLine();
    if (alphas.size() < Gradient::kMaxKeys && ImGui::SmallButton("+ alpha")) {
        alphas.push_back({gradient.evaluate(0.5f).a, 0.5f});
        changed = true;
    }
    ImGui::SameLine();
    if (alphas.size() > 1 && ImGui::SmallButton("- alpha")) {
        alphas.pop_back();
        changed = true;
    }
    ImGui::TreePop();
    if (changed)
        gradient.setKeys(std::move(colors), std::move(alphas));
    return changed;
}

// True when the widget changed `value`.
bool drawWidget(const FieldDesc& field, FieldValue& value) {
    const char* label = field.name.c_str();
    const FieldHints& hints = field.hints;
    // Without this flag ImGui limits dragging but lets a number typed into the box go past the
    // ends.
    const ImGuiSliderFlags clamp = hints.hasRange() ? ImGuiSliderFlags_AlwaysClamp : 0;
    switch (value.kind) {
        case ValueKind::Bool:
            return ImGui::Checkbox(label, &value.boolean);
        case ValueKind::Int: {
            const Bounds<std::int64_t> range(hints);
            return ImGui::DragScalar(label, ImGuiDataType_S64, &value.integer,
                                     dragSpeed(hints, 0.2f),
                                     hints.hasRange() ? &range.low : nullptr,
                                     hints.hasRange() ? &range.high : nullptr, nullptr, clamp);
        }
        case ValueKind::Float: {
            const Bounds<double> range(hints);
            return ImGui::DragScalar(label, ImGuiDataType_Double, &value.number,
                                     dragSpeed(hints, 0.01f),
                                     hints.hasRange() ? &range.low : nullptr,
                                     hints.hasRange() ? &range.high : nullptr, "%.3f", clamp);
        }
        case ValueKind::String:
            return ImGui::InputText(label, &value.text);
        case ValueKind::Enum: {
            bool changed = false;
            if (ImGui::BeginCombo(label, value.text.c_str())) {
                for (const EnumEntry& entry : value.enumEntries) {
                    const bool current = entry.name == value.text;
                    // Picking the entry already shown counts as no change, so no write follows.
                    if (ImGui::Selectable(entry.name.c_str(), current) && !current) {
                        value.text = entry.name;
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        case ValueKind::Color:
            return ImGui::ColorEdit4(label, value.floats.data(), ImGuiColorEditFlags_Float);
        case ValueKind::Vector: {
            const Bounds<float> range(hints);
            return ImGui::DragScalarN(label, ImGuiDataType_Float, value.floats.data(), value.size,
                                      dragSpeed(hints, 0.01f),
                                      hints.hasRange() ? &range.low : nullptr,
                                      hints.hasRange() ? &range.high : nullptr, "%.3f", clamp);
        }
        case ValueKind::Gradient:
            return drawGradient(label, value.gradient);
        case ValueKind::Rotation:
            // Equal limits mean no limits to ImGui, so an angle can be dragged on past a full
            // turn; one pixel is half a degree.
            return ImGui::DragFloat3(label, value.floats.data(), 0.5f, 0.0f, 0.0f, "%.1f deg");
        default:
            // Kinds without a widget show the summary text that readField made, and never report a
            // change.
            ImGui::LabelText(label, "%s", value.text.c_str());
            return false;
    }
}

// True when an edit was written.
bool editField(const InspectedField& field, const FieldOwner& owner, bool editable,
               std::string& lastProblem) {
    const FieldDesc& desc = *field.desc;
    // Records are tried first because they have no single value to edit; a null type means the
    // field is an ordinary one.
    if (FieldOwner record = nestedRecord(desc, owner); record.type) {
        bool written = false;
        if (ImGui::TreeNode(desc.name.c_str())) {
            // The flag is narrowed at each level, so a field deep inside is editable only when
            // every record around it is authored.
            written = editFields(record, editable && desc.usage == Usage::Authored, lastProblem);
            ImGui::TreePop();
        }
        return written;
    }
    FieldValue value = readField(desc, owner);
    const bool canEdit = editable && field.editable;
    // Greys out a read-only field that would otherwise look editable. Kinds that are plain labels
    // anyway keep their normal text.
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
        if (writeField(desc, owner, value, &problem))
            return true;
        // On a refusal the edited copy is dropped, and the next call shows what the field really
        // holds. A later refusal overwrites this text.
        lastProblem = desc.name + ": " + problem;
    }
    return false;
}

}  // namespace

bool editFields(const FieldOwner& owner, bool editable, std::string& lastProblem) {
    for (const InspectedField& field : inspectedFields(*owner.type)) {
        // The descriptor's address serves as the ID, so fields of the same name in different types
        // do not share widget state.
        ImGui::PushID(field.desc);
        const bool written = editField(field, owner, editable, lastProblem);
        // Popped before the early return, so ImGui's ID stack stays balanced when the walk stops
        // halfway.
        ImGui::PopID();
        if (written)
            return true;
    }
    return false;
}

}  // namespace engine::overlay
