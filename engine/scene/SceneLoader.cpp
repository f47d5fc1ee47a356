#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Codecs.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FileReadContext.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// Deeper trees than this are a broken file, not a level.
constexpr int kMaxDepth = 64;

const std::initializer_list<std::string_view> kObjectKeys = {
    "name",      "tag",        "layer",    "active",   "keepAcrossLoads",
    "transform", "components", "children", "template", "override"};

void checkKeys(const nlohmann::json& entry, FileReadContext& ctx) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            ctx.pushField(key);
            ctx.fail("unknown key of an object");
        }
    }
}

template <typename T>
T readAs(const nlohmann::json& entry, const char* key, T fallback, FileReadContext& ctx) {
    if (!entry.contains(key))
        return fallback;
    ctx.pushField(key);
    T value = fallback;
    codecOf<T>().read(&value, entry[key], ctx);
    ctx.popField();
    return value;
}

void readTransform(const nlohmann::json& entry, Transform& t, FileReadContext& ctx) {
    if (!entry.contains("transform"))
        return;
    const auto& data = entry["transform"];
    ctx.pushField("transform");
    if (!data.is_object())
        ctx.fail("expected an object with position, rotation and scale");
    for (const auto& [key, value] : data.items()) {
        ctx.pushField(key);
        if (key == "position") {
            glm::vec3 p;
            codecOf<glm::vec3>().read(&p, value, ctx);
            t.setLocalPosition(p);
        } else if (key == "rotation" || key == "euler") {
            glm::quat q;
            codecOf<glm::quat>().read(&q, value, ctx);
            t.setLocalRotation(q);
        } else if (key == "scale") {
            glm::vec3 s;
            codecOf<glm::vec3>().read(&s, value, ctx);
            t.setLocalScale(s);
        } else {
            ctx.fail("unknown key of a transform");
        }
        ctx.popField();
    }
    ctx.popField();
}

void readComponent(const nlohmann::json& data, SceneObject& object, FileReadContext& ctx) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        ctx.fail("a component needs \"type\" with its full type name");
    }
    const std::string typeName = data["type"].get<std::string>();
    const TypeDesc* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->isComponent())
        ctx.fail("unknown component type \"" + typeName + "\"");
    if (type->isAbstract())
        ctx.fail("component type \"" + typeName + "\" cannot be created");
    Component& component = object.addComponent(*type);
    ctx.setFieldPrefix(typeName);
    readFields(*type, static_cast<Object*>(&component), data, ctx, {"type"});
    ctx.setFieldPrefix({});
}

void applyOverrides(const nlohmann::json& overrides, SceneObject& instance, FileReadContext& ctx) {
    ctx.pushField("override");
    if (!overrides.is_object())
        ctx.fail("expected an object of \"Type\" or \"Child/Path#Type\" keys");
    for (const auto& [key, fields] : overrides.items()) {
        ctx.pushField(key);
        const auto hash = key.find('#');
        const std::string childPath =
            hash == std::string::npos ? std::string() : key.substr(0, hash);
        const std::string typeName = hash == std::string::npos ? key : key.substr(hash + 1);
        SceneObject* target = childPath.empty() ? &instance : instance.findChild(childPath);
        if (!target)
            ctx.fail("the template has no child \"" + childPath + "\"");
        const TypeDesc* type = TypeRegistry::instance().find(typeName);
        if (!type)
            ctx.fail("unknown component type \"" + typeName + "\"");
        Component* component = target->getComponent(*type);
        if (!component)
            ctx.fail("the template object has no " + typeName);
        if (!fields.is_object())
            ctx.fail("expected an object of field values");
        readFields(*type, static_cast<Object*>(component), fields, ctx);
        ctx.popField();
    }
    ctx.popField();
}

SceneObject& build(const nlohmann::json& entry, Scene& scene, Transform* parent,
                   FileReadContext& ctx, const std::string& parentPath, int depth) {
    if (depth > kMaxDepth)
        ctx.fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!entry.is_object())
        ctx.fail("an object must be a JSON object, got " + detail::describeJson(entry));
    checkKeys(entry, ctx);

    SceneObject* object = nullptr;
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) {
            ctx.pushField("template");
            ctx.fail("expected a template name");
        }
        const std::string name = entry["template"].get<std::string>();
        std::shared_ptr<Template> source;
        try {
            source = AssetLibrary::instance().load<Template>(name);
        } catch (const std::exception& e) {
            ctx.pushField("template");
            ctx.fail(e.what());
        }
        object = &cloneTree(source->root(), scene, parent);
    } else {
        object = &scene.createObject("Object", parent);
    }
    object->setName(readAs<std::string>(entry, "name", object->name(), ctx));
    const std::string path = parentPath + "/" + object->name();
    ctx.setObject(object, path);

    object->setTag(readAs<std::string>(entry, "tag", object->tag(), ctx));
    const int layer = readAs<int>(entry, "layer", object->layer(), ctx);
    if (layer < 0 || layer > 31) {
        ctx.pushField("layer");
        ctx.fail("a layer is a number from 0 to 31");
    }
    object->setLayer(layer);
    readTransform(entry, object->transform(), ctx);
    if (readAs<bool>(entry, "keepAcrossLoads", false, ctx))
        scene.markKeptOnLoad(*object);

    if (entry.contains("components")) {
        const auto& components = entry["components"];
        if (!components.is_array()) {
            ctx.pushField("components");
            ctx.fail("expected a list of components");
        }
        for (const auto& c : components)
            readComponent(c, *object, ctx);
    }
    if (entry.contains("override"))
        applyOverrides(entry["override"], *object, ctx);
    if (entry.contains("children")) {
        const auto& children = entry["children"];
        if (!children.is_array()) {
            ctx.pushField("children");
            ctx.fail("expected a list of objects");
        }
        for (const auto& child : children) {
            build(child, scene, &object->transform(), ctx, path, depth + 1);
            ctx.setObject(object, path);
        }
    }
    // Inactive last, so the flag applies to the whole built tree.
    object->setActive(readAs<bool>(entry, "active", true, ctx));
    return *object;
}

}  // namespace

nlohmann::json parseDataText(std::string_view text, const std::string& fileLabel) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(fileLabel, "", "", std::string("not valid JSON: ") + e.what());
    }
}

nlohmann::json readDataFile(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = files::readText(file);
    } catch (const std::exception& e) {
        throw DataError(file.string(), "", "", e.what());
    }
    if (!text)
        throw DataError(file.string(), "", "", "file not found");
    return parseDataText(*text, file.string());
}

SceneObject& SceneLoader::buildObject(const nlohmann::json& entry, Scene& scene, Transform* parent,
                                      FileReadContext& ctx) {
    return build(entry, scene, parent, ctx, parent ? parent->sceneObject()->path() : std::string(),
                 0);
}

std::unique_ptr<Scene> SceneLoader::loadText(std::string_view text, const std::string& fileLabel,
                                             std::string sceneName) {
    const nlohmann::json doc = parseDataText(text, fileLabel);
    FileReadContext ctx(fileLabel);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.fail("a scene file is an object with a list \"objects\"");
    }
    auto scene = std::make_unique<Scene>(std::move(sceneName));
    scene->setSourceFile(fileLabel);
    for (const auto& entry : doc["objects"]) {
        build(entry, *scene, nullptr, ctx, std::string(), 0);
        ctx.setObject(nullptr, {});
    }
    ctx.resolveReferences(*scene);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::loadFile(const std::filesystem::path& file,
                                             std::string sceneName) {
    std::optional<std::string> text;
    try {
        text = files::readText(file);
    } catch (const std::exception& e) {
        throw DataError(file.string(), "", "", e.what());
    }
    if (!text)
        throw DataError(file.string(), "", "", "file not found");
    return loadText(*text, file.string(), std::move(sceneName));
}

}  // namespace engine
