#include "ComponentReference.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeDesc.h"

namespace brumel::tools {
namespace {

// Defaults hold no references, so no path is ever asked for.
class NoPaths : public engine::WriteContext {
public:
    std::string pathOf(const engine::Object*) const override { return {}; }
};

// JSON as a person writes it: floats in their shortest form (0.05, not 0.0500000007).
std::string compact(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_float: {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get<float>()).ptr;
            return std::string(buffer, end);
        }
        case nlohmann::json::value_t::array: {
            std::string text = "[";
            for (std::size_t i = 0; i < value.size(); ++i)
                text += (i ? ", " : "") + compact(value[i]);
            return text + "]";
        }
        case nlohmann::json::value_t::object: {
            std::string text = "{";
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                text += (first ? "" : ", ") + nlohmann::json(it.key()).dump() + ": " + compact(*it);
                first = false;
            }
            return text + "}";
        }
        default:
            return value.dump();
    }
}

std::string cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string code(const std::string& text) {
    return text.empty() ? std::string() : "`" + cell(text) + "`";
}

std::string formatNumber(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string rangeOf(const engine::FieldHints& hints) {
    if (hints.min && hints.max)
        return formatNumber(*hints.min) + " to " + formatNumber(*hints.max);
    if (hints.min)
        return "at least " + formatNumber(*hints.min);
    if (hints.max)
        return "at most " + formatNumber(*hints.max);
    return {};
}

std::string useOf(const engine::FieldDesc& field) {
    switch (field.usage) {
        case engine::Usage::Authored:
            return "setting";
        case engine::Usage::Shown:
            return "setting, read-only live";
        case engine::Usage::Runtime:
            return "state";
    }
    return {};
}

std::string valueOf(const engine::ValueCodec& codec) {
    std::string text = codec.typeName();
    const auto entries = codec.enumEntries();
    if (!entries.empty()) {
        text += ":";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += (i ? ", " : " ") + entries[i].name;
    }
    return text;
}

std::string argumentOf(engine::MethodArgKind kind) {
    switch (kind) {
        case engine::MethodArgKind::None:
            return "";
        case engine::MethodArgKind::Bool:
            return "boolean";
        case engine::MethodArgKind::Int:
            return "integer";
        case engine::MethodArgKind::Float:
            return "number";
        case engine::MethodArgKind::String:
            return "string";
        case engine::MethodArgKind::Object:
            return "object";
    }
    return {};
}

// Records a field holds, directly or in lists.
void collectRecords(const engine::ValueCodec& codec, std::set<const engine::TypeDesc*>& records) {
    if (const engine::TypeDesc* record = codec.record()) {
        if (records.insert(record).second) {
            record->forEachField(
                [&](const engine::FieldDesc& f) { collectRecords(*f.codec, records); });
        }
    }
    if (const engine::ValueCodec* element = codec.element())
        collectRecords(*element, records);
}

void writeType(std::ostringstream& out, const engine::TypeDesc& type) {
    out << "\n## " << type.name() << "\n\n";
    std::vector<std::string> bases;
    for (const engine::TypeDesc* base = type.base(); base; base = base->base())
        bases.push_back(base->name());
    if (!bases.empty()) {
        out << "Derives from";
        for (std::size_t i = 0; i < bases.size(); ++i)
            out << (i ? ", " : " ") << "`" << bases[i] << "`";
        out << ".\n\n";
    }
    bool any = false;
    type.forEachField([&](const engine::FieldDesc&) { any = true; });
    if (any) {
        out << "| field | value | default | range | unit | use |\n";
        out << "|---|---|---|---|---|---|\n";
        const NoPaths paths;
        type.forEachField([&](const engine::FieldDesc& field) {
            std::string fallback;
            if (field.isSetting() && type.defaultInstance()) {
                nlohmann::json written;
                engine::writeDefault(type, field, written, paths);
                fallback = compact(written);
            }
            out << "| `" << field.name << "` | " << cell(valueOf(*field.codec)) << " | "
                << code(fallback) << " | " << cell(rangeOf(field.hints)) << " | "
                << cell(std::string(field.hints.unit)) << " | " << useOf(field) << " |\n";
        });
    } else {
        out << "No fields.\n";
    }
    std::vector<std::string> methods;
    for (const engine::TypeDesc* t = &type; t; t = t->base()) {
        for (const engine::MethodDesc& m : t->ownMethods())
            methods.push_back("`" + m.name + "(" + argumentOf(m.argKind) + ")`");
    }
    if (!methods.empty()) {
        out << "\nWired events can call";
        for (std::size_t i = 0; i < methods.size(); ++i)
            out << (i ? ", " : " ") << methods[i];
        out << ".\n";
    }
}

}  // namespace

std::string componentReference() {
    std::ostringstream out;
    out << "# Component reference\n\n"
           "Every component type that scene and template files can name, with its fields: the\n"
           "type of value, the default a file starts from, the allowed range and the unit. Use:\n"
           "a *setting* is read from files, copied into clones and edited live in the\n"
           "inspector; *setting, read-only live* is the same but shown read-only; *state* is\n"
           "run-time state, never in files, shown read-only while the game runs. Values are\n"
           "written as `docs/scene-files.md` describes.\n\n"
           "Generated from the type descriptions: do not edit. After changing a `describe`\n"
           "function, run `build/default/tools/brumel-reference write "
           "docs/component-reference.md`\n"
           "(ctest's `component_reference_is_current` fails until you do).\n";
    std::vector<const engine::TypeDesc*> components;
    std::set<const engine::TypeDesc*> records;
    for (const engine::TypeDesc* type : engine::TypeRegistry::instance().all()) {
        if (type->isComponent()) {
            if (!type->isAbstract())
                components.push_back(type);
        } else {
            records.insert(type);
        }
        type->forEachField([&](const engine::FieldDesc& f) { collectRecords(*f.codec, records); });
    }
    out << "\n# Components\n";
    for (const engine::TypeDesc* type : components)
        writeType(out, *type);
    std::vector<const engine::TypeDesc*> sortedRecords(records.begin(), records.end());
    std::sort(sortedRecords.begin(), sortedRecords.end(),
              [](const auto* a, const auto* b) { return a->name() < b->name(); });
    out << "\n# Records\n\nValues made of named fields, written as a JSON object.\n";
    for (const engine::TypeDesc* type : sortedRecords)
        writeType(out, *type);
    return out.str();
}

}  // namespace brumel::tools
