/*
 * Moves reflected fields between objects and JSON by walking a TypeDesc. Reading follows the
 * members of the data, so a field the data does not name is never touched; writing and copying
 * follow the type's fields and pass over those that are not settings. Problems found while reading
 * go to the context's fail(), and readStep() decides whether the error is noted and the next
 * member read, or thrown on.
 */
#include "engine/core/FieldIO.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataErrorCollector.h"
#include "engine/core/DataValue.h"

namespace engine {
namespace {

std::string formatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void checkRange(const FieldDesc& field, const DataValue& data, ReadContext& ctx) {
    const ValueKind kind = field.codec->kind();
    // Data that is not a number is let through here and left to the field's own read.
    if (!field.hints.hasRange() || (kind != ValueKind::Int && kind != ValueKind::Float) ||
        !data.IsNumber()) {
        return;
    }
    const double value = data.GetDouble();
    if (field.hints.allows(value))
        return;
    const FieldHints& h = field.hints;
    std::string allowed;
    if (h.min && h.max)
        allowed = "from " + formatNumber(*h.min) + " to " + formatNumber(*h.max);
    else if (h.min)
        allowed = "at least " + formatNumber(*h.min);
    else
        allowed = "at most " + formatNumber(*h.max);
    ctx.fail(formatNumber(value) + " is out of range: the value is " + allowed);
}

// Keeps the members of a written record that differ from its default, recursively.
nlohmann::json differingMembers(const nlohmann::json& value, const nlohmann::json& fallback) {
    nlohmann::json kept = nlohmann::json::object();
    // With value {"a":1,"b":{"c":2,"d":3}} and fallback {"a":1,"b":{"c":2,"d":4}}, "a" is dropped
    // and "b" is compared member by member, which keeps {"b":{"d":3}}. A list that differs is kept
    // whole.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto other = fallback.find(it.key());
        if (other == fallback.end()) {
            kept[it.key()] = *it;
        } else if (*other != *it) {
            kept[it.key()] =
                it->is_object() && other->is_object() ? differingMembers(*it, *other) : *it;
        }
    }
    return kept;
}

}  // namespace

void readFields(const TypeDesc& type, void* self, const DataValue& data, ReadContext& ctx,
                std::initializer_list<std::string_view> skipKeys) {
    for (auto it = data.MemberBegin(); it != data.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end())
            continue;
        // Taken before the name is pushed. A nested read that throws can leave several names on
        // the path, and popFieldsTo() drops them all, so that the next member's errors carry the
        // right path.
        const std::size_t depth = ctx.fieldDepth();
        const bool read = readStep([&] {
            // Pushed before the lookup so that even the error for an unknown name carries that
            // name in its path.
            ctx.pushField(key);
            const FieldDesc* field = type.findField(key);
            if (!field)
                ctx.fail(type.name() + " has no field of that name");
            if (!field->isSetting())
                ctx.fail("is runtime state of " + type.name() + ", not a setting");
            // Must come before the read, which would otherwise store the value before the range
            // error is raised.
            checkRange(*field, it->value, ctx);
            field->read(self, it->value, ctx);
        });
        if (read)
            ctx.popField();
        else
            ctx.popFieldsTo(depth);  // noted by a check that lists every error: on to the next
    }
}

void writeFields(const TypeDesc& type, const void* self, nlohmann::json& out,
                 const WriteContext& ctx, Defaults defaults) {
    // Without a default instance there is nothing to compare with, so LeftOut then writes every
    // setting.
    const void* fallback = defaults == Defaults::LeftOut ? type.defaultInstance() : nullptr;
    type.forEachField([&](const FieldDesc& field) {
        if (!field.isSetting())
            return;
        nlohmann::json value;
        field.write(self, value, ctx);
        // Compares the written forms rather than the values in memory, so both must be written
        // through the same `ctx`.
        if (fallback) {
            nlohmann::json standard;
            field.write(fallback, standard, ctx);
            if (value == standard)
                return;
            if (field.codec->kind() == ValueKind::Record && value.is_object() &&
                standard.is_object()) {
                value = differingMembers(value, standard);
            }
        }
        out[field.name] = std::move(value);
    });
}

void copyFields(const TypeDesc& type, void* dst, const void* src, const CloneContext& ctx) {
    type.forEachField([&](const FieldDesc& field) {
        if (field.isSetting())
            field.copy(dst, src, ctx);
    });
}

void writeDefault(const TypeDesc& type, const FieldDesc& field, nlohmann::json& out,
                  const WriteContext& ctx) {
    if (const void* fallback = type.defaultInstance()) {
        field.write(fallback, out, ctx);
    } else {
        out = nullptr;
    }
}

namespace detail {

void SetAfterBinding::fail(const std::string& problem) const {
    outer_.fail(problem);
    // Contexts throw from fail; one that returns is a bug in it.
    throw std::logic_error("a read context's fail() returned: " + problem);
}

void SetAfterBinding::deferReference(std::string path, std::string expectedType,
                                     std::function<bool(Object*)> bind) {
    // The lambda captures no `this`, since it may run after this context is gone. `keep` holds on
    // to the copy that `bind` fills in. With two references in the value, `store` runs after each
    // successful bind, so twice; a failed bind stores nothing.
    outer_.deferReference(std::move(path), std::move(expectedType),
                          [bind = std::move(bind), store = store_, keep = keepAlive_](Object* o) {
                              if (!bind(o))
                                  return false;
                              store();
                              return true;
                          });
}

}  // namespace detail

}  // namespace engine
