/*
 * Holds the parts of the value codecs that need the full JSON, maths and scene object headers, so
 * that the templates can call them through plain declarations. Readers check the shape of the
 * input and call ctx.fail on a mismatch; the lines after such a call use the data as if it were
 * valid, so they rely on fail not returning. The writeJson functions replace whatever `out` held.
 * The two resolve functions turn the target of a reference into the kind its field wants.
 */
#include "engine/core/Codecs.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace detail {

// Accepts a component too and answers with the object that owns it. A null target fails both casts
// and gives nullptr.
Object* resolveSceneObjectTarget(Object* target) {
    if (auto* object = dynamic_cast<SceneObject*>(target))
        return object;
    if (auto* component = dynamic_cast<Component*>(target))
        return &component->sceneObject();
    return nullptr;
}

Object* resolveComponentTarget(Object* target, const TypeDesc& wanted) {
    if (auto* component = dynamic_cast<Component*>(target)) {
        // A component of the wrong type ends the search here: its siblings on the same object are
        // not tried.
        return component->typeDesc().isA(wanted) ? component : nullptr;
    }
    if (auto* object = dynamic_cast<SceneObject*>(target))
        return object->getComponent(wanted);
    return nullptr;
}

void writeJsonBool(nlohmann::json& out, bool value) {
    out = value;
}

void writeJsonInt(nlohmann::json& out, std::int64_t value) {
    out = value;
}

void writeJsonUint(nlohmann::json& out, std::uint64_t value) {
    out = value;
}

void writeJsonNumber(nlohmann::json& out, double value) {
    out = value;
}

void writeJsonString(nlohmann::json& out, std::string_view value) {
    out = std::string(value);
}

void writeJsonNull(nlohmann::json& out) {
    out = nullptr;
}

void writeJsonFloats(nlohmann::json& out, const float* values, int count) {
    // Starting from an array makes a count of 0 give [] and not null.
    out = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(values[i]);
}

void writeJsonObject(nlohmann::json& out) {
    out = nlohmann::json::object();
}

void writeJsonList(nlohmann::json& out) {
    out = nlohmann::json::array();
}

// The returned reference points into the list's own storage, so fill it before the next append,
// which may move the items.
nlohmann::json& appendJson(nlohmann::json& list) {
    list.push_back(nullptr);
    return list.back();
}

float readNumber(const DataValue& data, ReadContext& ctx) {
    if (!data.IsNumber())
        ctx.fail("expected a number, got " + describeData(data));
    return static_cast<float>(data.GetDouble());
}

void readFloats(const DataValue& data, float* out, int count, ReadContext& ctx) {
    if (!data.IsArray() || data.Size() != static_cast<rapidjson::SizeType>(count)) {
        ctx.fail("expected a list of " + std::to_string(count) + " numbers, got " +
                 describeData(data));
    }
    for (int i = 0; i < count; ++i)
        out[i] = readNumber(data[static_cast<rapidjson::SizeType>(i)], ctx);
}

}  // namespace detail

void ValueTraits<Color>::readValue(Color& v, const DataValue& d, ReadContext& ctx) const {
    if (d.IsString()) {
        const std::string text(dataString(d));
        // The search starts at index 1, so a second '#' is refused and strtol below sees hex
        // digits only.
        const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) /
                   255.0f;
        };
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0; without a fourth pair alpha is
        // 1.
        v = Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (d.IsArray() && (d.Size() == 3 || d.Size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        detail::readFloats(d, c, static_cast<int>(d.Size()), ctx);
        v = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.fail("expected a colour [r, g, b(, a)] or \"#RRGGBB\", got " + describeData(d));
}

void ValueTraits<glm::quat>::readValue(glm::quat& v, const DataValue& d, ReadContext& ctx) const {
    if (d.IsArray()) {
        float e[3];
        detail::readFloats(d, e, 3, ctx);
        v = eulerToQuat({e[0], e[1], e[2]});
        return;
    }
    const DataValue* x = findMember(d, "x");
    const DataValue* y = findMember(d, "y");
    const DataValue* z = findMember(d, "z");
    const DataValue* w = findMember(d, "w");
    // The count of 4 refuses extra members. glm::quat takes w first, and normalising makes {0, 0,
    // 0, 2} read as the unit rotation with w = 1.
    if (x && y && z && w && d.MemberCount() == 4) {
        v = glm::normalize(glm::quat(detail::readNumber(*w, ctx), detail::readNumber(*x, ctx),
                                     detail::readNumber(*y, ctx), detail::readNumber(*z, ctx)));
        return;
    }
    ctx.fail("expected euler angles [x, y, z] in degrees or a quaternion {x, y, z, w}, got " +
             describeData(d));
}

void ValueTraits<glm::quat>::writeValue(const glm::quat& v, nlohmann::json& out,
                                        const WriteContext&) const {
    // nlohmann turns a list of pairs that each start with a string into an object.
    out = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}

}  // namespace engine
