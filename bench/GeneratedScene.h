#pragma once

// A synthetic level for load-time benchmarks: component types shaped like the ones a real
// level carries (a renderer, a collider, a small behaviour) and the text of a scene file
// that uses them.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace bench {

class MeshRenderer : public engine::Component {
    ENGINE_TYPE("Bench::MeshRenderer", engine::Component)
public:
    std::string mesh;
    std::string material;
    bool castShadows = true;
    engine::Color color;

    static void describe(engine::TypeInfo<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .field("material", &MeshRenderer::material)
            .field("castShadows", &MeshRenderer::castShadows)
            .field("color", &MeshRenderer::color);
    }
};

class BoxCollider : public engine::Component {
    ENGINE_TYPE("Bench::BoxCollider", engine::Component)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;

    static void describe(engine::TypeInfo<BoxCollider>& t) {
        t.field("center", &BoxCollider::center)
            .field("size", &BoxCollider::size)
            .field("isTrigger", &BoxCollider::isTrigger);
    }
};

// Stands in for the small set-up work level scripts do when they come alive.
class Spin : public engine::Behaviour {
    ENGINE_TYPE("Bench::Spin", engine::Behaviour)
public:
    float startAngle = 0.0f;

    static void describe(engine::TypeInfo<Spin>& t) { t.field("startAngle", &Spin::startAngle); }

    void onCreate() override {
        const glm::quat turn = glm::angleAxis(glm::radians(startAngle), glm::vec3(0, 1, 0));
        transform().setLocalRotation(transform().localRotation() * turn);
    }
};

inline void registerGeneratedSceneTypes() {
    engine::registerType<MeshRenderer>();
    engine::registerType<BoxCollider>();
    engine::registerType<Spin>();
}

namespace detail {

using Json = nlohmann::ordered_json;  // keeps "type" first, as people write it

inline Json makeObjectEntry(int index) {
    const float x = static_cast<float>(index % 40) * 2.5f;
    const float z = static_cast<float>(index / 40) * 2.5f;
    Json components = Json::array();
    components.push_back({{"type", "Bench::MeshRenderer"},
                          {"mesh", "Meshes/Crate_" + std::to_string(index % 7)},
                          {"material", "Materials/Wood_" + std::to_string(index % 3)},
                          {"castShadows", index % 4 != 0},
                          {"color", {0.8, 0.6 + 0.01 * (index % 10), 0.4, 1.0}}});
    components.push_back({{"type", "Bench::BoxCollider"},
                          {"center", {0.0, 0.5, 0.0}},
                          {"size", {1.0, 1.0 + 0.1 * (index % 5), 1.0}},
                          {"isTrigger", index % 10 == 0}});
    if (index % 3 == 0) {
        components.push_back({{"type", "Bench::Spin"}, {"startAngle", (index * 37) % 360}});
    }
    return {{"name", "Crate " + std::to_string(index)},
            {"transform",
             {{"position", {x, 0.0, z}},
              {"rotation", {0.0, (index * 13) % 360, 0.0}},
              {"scale", {1.0, 1.0, 1.0}}}},
            {"components", std::move(components)}};
}

// Lays an object out the way our scene files are written by hand: one line per key, with the
// transform and each component kept on a single line.
inline void writeObject(const Json& entry, const std::string& indent, std::string& out) {
    const std::string inner = indent + "  ";
    out += indent + "{\n";
    out += inner + "\"name\": " + entry["name"].dump() + ",\n";
    out += inner + "\"transform\": " + entry["transform"].dump() + ",\n";
    out += inner + "\"components\": [\n";
    const Json& components = entry["components"];
    for (std::size_t i = 0; i < components.size(); ++i) {
        out += inner + "  " + components[i].dump() + (i + 1 < components.size() ? ",\n" : "\n");
    }
    out += inner + "]";
    if (entry.contains("children")) {
        out += ",\n" + inner + "\"children\": [\n";
        const Json& children = entry["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            writeObject(children[i], inner + "  ", out);
            out += i + 1 < children.size() ? ",\n" : "\n";
        }
        out += inner + "]";
    }
    out += "\n" + indent + "}";
}

}  // namespace detail

// Scene file text with `objectCount` objects; one in ten is the child of the object before it.
inline std::string makeSceneText(int objectCount) {
    detail::Json roots = detail::Json::array();
    for (int index = 0; index < objectCount; ++index) {
        detail::Json entry = detail::makeObjectEntry(index);
        if (index % 10 == 9 && !roots.empty()) {
            roots.back()["children"].push_back(std::move(entry));
        } else {
            roots.push_back(std::move(entry));
        }
    }
    std::string text = "// Generated: a level of crates.\n{\n  \"objects\": [\n";
    for (std::size_t i = 0; i < roots.size(); ++i) {
        detail::writeObject(roots[i], "    ", text);
        text += i + 1 < roots.size() ? ",\n" : "\n";
    }
    text += "  ]\n}\n";
    return text;
}

}  // namespace bench
