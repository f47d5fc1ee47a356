#include "engine/core/FieldIO.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataErrorCollector.h"
#include "engine/core/DataValue.h"

namespace engine {

void readFields(const TypeDesc& type, void* self, const DataValue& data, ReadContext& ctx,
                std::initializer_list<std::string_view> skipKeys) {
    for (auto it = data.MemberBegin(); it != data.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end())
            continue;
        const std::size_t depth = ctx.fieldDepth();
        const bool read = readStep([&] {
            ctx.pushField(key);
            const FieldDesc* field = type.findField(key);
            if (!field)
                ctx.fail(type.name() + " has no field of that name");
            if (field->usage == Usage::Runtime)
                ctx.fail("is runtime state of " + type.name() + ", not a setting");
            field->codec->read(field->address(self), it->value, ctx);
        });
        if (read)
            ctx.popField();
        else
            ctx.popFieldsTo(depth);  // noted by a check that lists every error: on to the next
    }
}

void writeFields(const TypeDesc& type, const void* self, nlohmann::json& out,
                 const WriteContext& ctx) {
    type.forEachField([&](const FieldDesc& field) {
        if (field.usage != Usage::Authored)
            return;
        nlohmann::json value;
        field.codec->write(field.address(const_cast<void*>(self)), value, ctx);
        out[field.name] = std::move(value);
    });
}

void copyFields(const TypeDesc& type, void* dst, const void* src, const CloneContext& ctx) {
    type.forEachField([&](const FieldDesc& field) {
        if (field.usage != Usage::Authored)
            return;
        field.codec->copy(field.address(dst), field.address(const_cast<void*>(src)), ctx);
    });
}

}  // namespace engine
