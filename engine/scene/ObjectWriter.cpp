/*
 * Turns an object tree into indented JSON text. objectEntry recurses through the children,
 * gathering placement and component fields and leaving out values equal to their defaults, while
 * SubtreePaths turns references into paths that start at the written root. Floats are tidied in
 * one sweep over the finished tree before it is dumped.
 */
#include "engine/scene/ObjectWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"

namespace engine {
namespace {

using Ordered = nlohmann::ordered_json;

// Paths as the written entry's own file would resolve them.
class SubtreePaths : public WriteContext {
public:
    // Keeps only a reference, so the root must outlive this object.
    explicit SubtreePaths(const SceneObject& root) : root_(root) {}

    // Gives "/Door/Handle" for an object and appends "#" and the type name for a component. A null
    // target, or one that is neither, gives an empty string.
    std::string pathOf(const Object* target) const override {
        const auto* component = dynamic_cast<const Component*>(target);
        const SceneObject* object =
            component ? &component->sceneObject() : dynamic_cast<const SceneObject*>(target);
        if (!object)
            return {};
        std::string path = pathFromRoot(*object);
        if (component)
            path += "#" + component->typeDesc().name();
        return path;
    }

private:
    // Climbs from the object towards the root, then joins the names in reverse. The root's own
    // name is included, but its ancestors are not.
    std::string pathFromRoot(const SceneObject& object) const {
        std::vector<const SceneObject*> chain;
        for (const SceneObject* at = &object; at;) {
            chain.push_back(at);
            if (at == &root_)
                break;
            const Transform* parent = at->transform().parent();
            at = parent ? parent->sceneObject() : nullptr;
        }
        // The climb ended without meeting the root, so the object is outside the written tree and
        // its full scene path is used.
        if (chain.back() != &root_)
            return object.path();
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            path += "/" + (*it)->name();
        return path;
    }

    const SceneObject& root_;
};

Ordered vectorJson(glm::vec3 v) {
    return Ordered::array({v.x, v.y, v.z});
}

// Values are floats: each is written in the shortest form that reads back as the same float
// ("0.3", not "0.30000001192092896").
void tidyFloats(Ordered& value) {
    if (value.is_number_float()) {
        char text[32];
        // to_chars writes no terminator, so its end pointer bounds the string. Parsing that text
        // as a double makes the dump print the short form; integers never come here.
        const auto end = std::to_chars(text, text + sizeof text, value.get<float>()).ptr;
        value = std::strtod(std::string(text, end).c_str(), nullptr);
    } else if (value.is_structured()) {
        for (Ordered& item : value)
            tidyFloats(item);
    }
}

// Euler angles to a ten-thousandth of a degree: enough for any placement, and the text
// stays the same when it is read and written again.
glm::vec3 tidyAngles(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) {
        degrees[i] = std::round(degrees[i] * 1e4f) / 1e4f;
        // Rounding can reach a full turn: 359.99997 becomes 360, which is written as 0.
        if (degrees[i] >= 360.0f)
            degrees[i] -= 360.0f;
    }
    return degrees;
}

Ordered transformEntry(const Transform& t) {
    Ordered entry = Ordered::object();
    if (t.localPosition() != glm::vec3(0.0f))
        entry["position"] = vectorJson(t.localPosition());
    const glm::quat rotation = t.localRotation();
    // glm's constructor takes w first, so this is the identity rotation.
    if (rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        entry["rotation"] = vectorJson(tidyAngles(quatToEuler(rotation)));
    if (t.localScale() != glm::vec3(1.0f))
        entry["scale"] = vectorJson(t.localScale());
    return entry;
}

Ordered componentEntry(const Component& component, const WriteContext& paths) {
    const TypeDesc& type = component.typeDesc();
    // A plain json object sorts its keys by name, so the fields are collected here and then copied
    // into the ordered entry.
    nlohmann::json fields = nlohmann::json::object();
    writeFields(type, static_cast<const Object*>(&component), fields, paths, Defaults::LeftOut);
    Ordered entry = {{"type", type.name()}};
    // In the order the type describes them, as a person would write them.
    type.forEachField([&](const FieldDesc& field) {
        // Fields that writeFields left out are not found and are skipped.
        if (auto it = fields.find(field.name); it != fields.end())
            entry[field.name] = Ordered(*it);
    });
    return entry;
}

// Builds the entry for one object and, through its children, everything below it. Keys appear in
// the file in the order they are added here.
Ordered objectEntry(const SceneObject& object, const WriteContext& paths) {
    Ordered entry = {{"name", object.name()}};
    if (object.tag() != SceneObject::kUntagged)
        entry["tag"] = object.tag();
    if (object.layer() != 0)
        entry["layer"] = object.layer();
    if (!object.activeSelf())
        entry["active"] = false;
    // An empty entry means the whole transform is at its defaults, so the key is dropped.
    if (Ordered placement = transformEntry(object.transform()); !placement.empty())
        entry["transform"] = std::move(placement);
    if (!object.components().empty()) {
        Ordered components = Ordered::array();
        for (const auto& component : object.components())
            components.push_back(componentEntry(*component, paths));
        entry["components"] = std::move(components);
    }
    if (!object.transform().children().empty()) {
        Ordered children = Ordered::array();
        for (const Transform* child : object.transform().children())
            children.push_back(objectEntry(*child->sceneObject(), paths));
        entry["children"] = std::move(children);
    }
    return entry;
}

}  // namespace

std::string objectFileText(const SceneObject& object) {
    const SubtreePaths paths(object);
    Ordered entry = objectEntry(object, paths);
    // Must follow the complete build, since it rewrites the numbers of transforms and component
    // fields alike.
    tidyFloats(entry);
    return entry.dump(2) + "\n";
}

}  // namespace engine
