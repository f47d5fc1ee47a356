#include "engine/core/Codecs.h"

#include <cstdlib>

#include "engine/core/SceneObject.h"

namespace engine {
namespace detail {

Object* resolveSceneObjectTarget(Object* target) {
    if (auto* object = dynamic_cast<SceneObject*>(target))
        return object;
    if (auto* component = dynamic_cast<Component*>(target))
        return &component->sceneObject();
    return nullptr;
}

Object* resolveComponentTarget(Object* target, const TypeDesc& wanted) {
    if (auto* component = dynamic_cast<Component*>(target)) {
        return component->typeDesc().isA(wanted) ? component : nullptr;
    }
    if (auto* object = dynamic_cast<SceneObject*>(target))
        return object->getComponent(wanted);
    return nullptr;
}

std::string describeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "the string " + value.dump();
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

float readNumber(const nlohmann::json& data, ReadContext& ctx) {
    if (!data.is_number())
        ctx.fail("expected a number, got " + describeJson(data));
    return data.get<float>();
}

void readFloats(const nlohmann::json& data, float* out, int count, ReadContext& ctx) {
    if (!data.is_array() || data.size() != static_cast<std::size_t>(count)) {
        ctx.fail("expected a list of " + std::to_string(count) + " numbers, got " +
                 describeJson(data));
    }
    for (int i = 0; i < count; ++i)
        out[i] = readNumber(data[static_cast<std::size_t>(i)], ctx);
}

glm::quat eulerDegreesToQuat(const glm::vec3& degrees) {
    // Z first, then X, then Y, about the fixed axes.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace detail

void ValueTraits<Color>::readValue(Color& v, const nlohmann::json& d, ReadContext& ctx) const {
    if (d.is_string()) {
        const std::string text = d.get<std::string>();
        const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) /
                   255.0f;
        };
        v = Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (d.is_array() && (d.size() == 3 || d.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        detail::readFloats(d, c, static_cast<int>(d.size()), ctx);
        v = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.fail("expected a colour [r, g, b(, a)] or \"#RRGGBB\", got " + detail::describeJson(d));
}

void ValueTraits<glm::quat>::readValue(glm::quat& v, const nlohmann::json& d,
                                       ReadContext& ctx) const {
    if (d.is_array()) {
        float e[3];
        detail::readFloats(d, e, 3, ctx);
        v = detail::eulerDegreesToQuat({e[0], e[1], e[2]});
        return;
    }
    if (d.is_object() && d.size() == 4 && d.contains("x") && d.contains("y") && d.contains("z") &&
        d.contains("w")) {
        v = glm::normalize(
            glm::quat(detail::readNumber(d["w"], ctx), detail::readNumber(d["x"], ctx),
                      detail::readNumber(d["y"], ctx), detail::readNumber(d["z"], ctx)));
        return;
    }
    ctx.fail("expected euler angles [x, y, z] in degrees or a quaternion {x, y, z, w}, got " +
             detail::describeJson(d));
}

}  // namespace engine
