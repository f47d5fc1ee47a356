/*
 * Turns the JSON text of a scene file into a tree of objects that is not yet live. Control runs
 * from loadFile through loadText to build, which handles one entry and calls itself for its
 * children; buildObject enters the same recursion for a single entry. A FileReadContext travels
 * through all of it, carrying the current object and field for error messages, so pushes and pops
 * must stay balanced. References are resolved by loadText only after the last object is built.
 * Failures throw, unless a DataErrorCollector is active, in which case the failed step is skipped
 * and reading goes on.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Codecs.h"
#include "engine/core/DataErrorCollector.h"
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

// checkKeys accepts exactly these keys. A new key that build reads must be added here too, or
// files using it are rejected.
constexpr std::string_view kObjectKeys[] = {
    "name",      "tag",        "layer",    "active",   "keepAcrossLoads",
    "transform", "components", "children", "template", "override"};

// One step of reading an object. A check that lists every error (DataErrorCollector) notes
// a failed step and goes on with the next, leaving the fields the failed step pushed.
template <typename Step>
void step(FileReadContext& ctx, Step&& body) {
    // A body that fails jumps over its own popField calls, so the depth from before it ran is
    // restored here. Without this, the next step's errors would name a field path that still
    // contains the failed one.
    const std::size_t depth = ctx.fieldDepth();
    if (!readStep(std::forward<Step>(body)))
        ctx.popFieldsTo(depth);
}

// Each unknown key fails in a step of its own, so a collecting check reports two misspelt keys of
// one object as two errors and still reads the rest.
void checkKeys(const DataValue& entry, FileReadContext& ctx) {
    for (auto it = entry.MemberBegin(); it != entry.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) ==
            std::end(kObjectKeys)) {
            step(ctx, [&] {
                ctx.pushField(key);
                ctx.fail("unknown key of an object");
            });
        }
    }
}

// Reads one optional value. A missing key gives `fallback`, which callers usually fill with the
// object's present value, so a template's tag or layer survives an entry that doesn't mention it.
// When the codec fails, popField is not reached and the surrounding step cleans up.
template <typename T>
T readAs(const DataValue& entry, std::string_view key, T fallback, FileReadContext& ctx) {
    const DataValue* value = findMember(entry, key);
    if (!value)
        return fallback;
    ctx.pushField(key);
    T result = fallback;
    codecOf<T>().read(&result, *value, ctx);
    ctx.popField();
    return result;
}

// Sets only the parts the entry names; the others stay as they are, which for a template instance
// means the template's placement. Each part is its own step, so a bad "position" doesn't stop
// "scale" from being read in a collecting check. "rotation" and "euler" go through the same codec,
// and if both are given the later one in the file wins.
void readTransform(const DataValue& entry, Transform& t, FileReadContext& ctx) {
    const DataValue* data = findMember(entry, "transform");
    if (!data)
        return;
    ctx.pushField("transform");
    if (!data->IsObject())
        ctx.fail("expected an object with position, rotation and scale");
    for (auto it = data->MemberBegin(); it != data->MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        step(ctx, [&] {
            ctx.pushField(key);
            if (key == "position") {
                glm::vec3 p;
                codecOf<glm::vec3>().read(&p, it->value, ctx);
                t.setLocalPosition(p);
            } else if (key == "rotation" || key == "euler") {
                glm::quat q;
                codecOf<glm::quat>().read(&q, it->value, ctx);
                t.setLocalRotation(q);
            } else if (key == "scale") {
                glm::vec3 s;
                codecOf<glm::vec3>().read(&s, it->value, ctx);
                t.setLocalScale(s);
            } else {
                ctx.fail("unknown key of a transform");
            }
            ctx.popField();
        });
    }
    ctx.popField();
}

// Adds one component and fills its fields from the same JSON object. The type is checked before
// addComponent, so an unknown or abstract type adds nothing. "type" is handed to readFields as an
// extra name because it sits among the field values without being one of them.
void readComponent(const DataValue& data, SceneObject& object, FileReadContext& ctx) {
    const DataValue* typeField = findMember(data, "type");
    if (!typeField || !typeField->IsString())
        ctx.fail("a component needs \"type\" with its full type name");
    const std::string typeName(dataString(*typeField));
    const TypeDesc* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->isComponent())
        ctx.fail("unknown component type \"" + typeName + "\"");
    if (type->isAbstract())
        ctx.fail("component type \"" + typeName + "\" cannot be created");
    Component& component = object.addComponent(*type);
    // From here errors name the component type in front of the field. A failure inside readFields
    // skips the reset below, so the loop in build clears the prefix again.
    ctx.setFieldPrefix(typeName);
    readFields(*type, static_cast<Object*>(&component), data, ctx, {"type"});
    ctx.setFieldPrefix({});
}

// Accepts 0 to 31, so 32 or -1 fails. readAs has already popped "layer" by the time the range is
// checked, which is why it is pushed again for the message.
int readLayer(const DataValue& entry, int fallback, FileReadContext& ctx) {
    const int layer = readAs<int>(entry, "layer", fallback, ctx);
    if (layer < 0 || layer > 31) {
        ctx.pushField("layer");
        ctx.fail("a layer is a number from 0 to 31");
    }
    return layer;
}

constexpr std::string_view kOverriddenObjectKeys[] = {"name", "tag", "layer", "active",
                                                      "transform"};

// A child's own settings in an override: { "name", "tag", "layer", "active", "transform" }.
void overrideObject(const DataValue& data, SceneObject& target, FileReadContext& ctx) {
    if (!data.IsObject())
        ctx.fail("expected an object of name, tag, layer, active and transform");
    // All keys are checked before the first setter runs, so an unknown key leaves the object as
    // the template made it.
    for (auto it = data.MemberBegin(); it != data.MemberEnd(); ++it) {
        const std::string_view key = dataString(it->name);
        if (std::find(std::begin(kOverriddenObjectKeys), std::end(kOverriddenObjectKeys), key) ==
            std::end(kOverriddenObjectKeys)) {
            ctx.pushField(key);
            ctx.fail("an override of an object sets name, tag, layer, active or transform");
        }
    }
    target.setName(readAs<std::string>(data, "name", target.name(), ctx));
    target.setTag(readAs<std::string>(data, "tag", target.tag(), ctx));
    target.setLayer(readLayer(data, target.layer(), ctx));
    readTransform(data, target.transform(), ctx);
    target.setActive(readAs<bool>(data, "active", target.activeSelf(), ctx));
}

// What one override key names: a component ("Type" on the root, "Child/Path#Type"), or a
// child object ("Child/Path").
struct OverrideTarget {
    // Points into the parsed document, which must outlive the list of targets.
    const DataValue* values;
    SceneObject* object;
    const TypeDesc* type;  // nullptr for the object's own settings
    std::string key;
};

// Splits the key at the first '#'. "Body/Gun#BrumelGame::Weapon" has it at index 8, giving the
// child path "Body/Gun" and the type "BrumelGame::Weapon"; an empty path, as in
// "#BrumelGame::Weapon", means the instance itself. Without '#', a component type of that name is
// tried before a child, so a child named like a component type is not reached by its plain name.
OverrideTarget findOverrideTarget(const std::string& key, const DataValue& values,
                                  SceneObject& instance, FileReadContext& ctx) {
    const auto hash = key.find('#');
    if (hash == std::string::npos) {
        if (const TypeDesc* type = TypeRegistry::instance().find(key); type && type->isComponent())
            return {&values, &instance, type, key};
        SceneObject* child = instance.findChild(key);
        if (!child)
            ctx.fail("the template has no child \"" + key +
                     "\" and no component type has that name");
        return {&values, child, nullptr, key};
    }
    const std::string childPath = key.substr(0, hash);
    const std::string typeName = key.substr(hash + 1);
    SceneObject* target = childPath.empty() ? &instance : instance.findChild(childPath);
    if (!target)
        ctx.fail("the template has no child \"" + childPath + "\"");
    const TypeDesc* type = TypeRegistry::instance().find(typeName);
    if (!type)
        ctx.fail("unknown component type \"" + typeName + "\"");
    return {&values, target, type, key};
}

void applyOverrides(const DataValue& overrides, SceneObject& instance, FileReadContext& ctx) {
    ctx.pushField("override");
    if (!overrides.IsObject())
        ctx.fail("expected an object of \"Type\", \"Child/Path#Type\" or \"Child/Path\" keys");
    // Every key is resolved against the template as it is, before any override renames a
    // child.
    std::vector<OverrideTarget> targets;
    // If "Body" renames that child to "Torso", a later key "Body/Gun" still finds its object,
    // because the lookup was done here. In a collecting check, a key that fails is left out of the
    // list and the second loop applies the others.
    for (auto it = overrides.MemberBegin(); it != overrides.MemberEnd(); ++it) {
        step(ctx, [&] {
            std::string key(dataString(it->name));
            ctx.pushField(key);
            targets.push_back(findOverrideTarget(key, it->value, instance, ctx));
            ctx.popField();
        });
    }
    for (const OverrideTarget& target : targets) {
        step(ctx, [&] {
            ctx.pushField(target.key);
            if (!target.type) {
                overrideObject(*target.values, *target.object, ctx);
            } else {
                Component* component = target.object->getComponent(*target.type);
                if (!component)
                    ctx.fail("the template object has no " + target.type->name());
                if (!target.values->IsObject())
                    ctx.fail("expected an object of field values");
                readFields(*target.type, static_cast<Object*>(component), *target.values, ctx);
            }
            ctx.popField();
        });
    }
    ctx.popField();
}

// Builds one entry and, recursively, its children. `depth` is 0 for the entry the recursion starts
// from, so depth 64 is still accepted and 65 fails. The order of steps matters: the name comes
// first because the path is made from it, and components come before overrides. In a collecting
// check the returned object may be only partly filled.
SceneObject& build(const DataValue& entry, Scene& scene, Transform* parent, FileReadContext& ctx,
                   const std::string& parentPath, int depth) {
    if (depth > kMaxDepth)
        ctx.fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!entry.IsObject())
        ctx.fail("an object must be a JSON object, got " + describeData(entry));

    SceneObject* object = nullptr;
    if (const DataValue* templateName = findMember(entry, "template")) {
        ctx.pushField("template");
        if (!templateName->IsString())
            ctx.fail("expected a template name");
        // Errors name the object as it would be called, though it cannot be made.
        const DataValue* name = findMember(entry, "name");
        ctx.setObject(
            nullptr, parentPath + "/" +
                         std::string(dataString(name && name->IsString() ? *name : *templateName)));
        std::shared_ptr<Template> source;
        try {
            // Whatever loading the template throws is turned into a failure of this entry, so the
            // message names the file and object that asked for it. The entry is then given up
            // together with its children, since there is no object to attach them to.
            source = AssetLibrary::instance().load<Template>(dataString(*templateName));
        } catch (const std::exception& e) {
            ctx.fail(e.what());
        }
        ctx.popField();
        object = &cloneTree(source->root(), scene, parent);
    } else {
        object = &scene.createObject("Object", parent);
    }
    step(ctx, [&] { object->setName(readAs<std::string>(entry, "name", object->name(), ctx)); });
    const std::string path = parentPath + "/" + object->name();
    ctx.setObject(object, path);
    checkKeys(entry, ctx);

    step(ctx, [&] { object->setTag(readAs<std::string>(entry, "tag", object->tag(), ctx)); });
    step(ctx, [&] { object->setLayer(readLayer(entry, object->layer(), ctx)); });
    step(ctx, [&] { readTransform(entry, object->transform(), ctx); });
    step(ctx, [&] {
        if (readAs<bool>(entry, "keepAcrossLoads", false, ctx))
            scene.markKeptOnLoad(*object);
    });

    if (const DataValue* components = findMember(entry, "components")) {
        step(ctx, [&] {
            if (!components->IsArray()) {
                ctx.pushField("components");
                ctx.fail("expected a list of components");
            }
            for (const DataValue& c : components->GetArray()) {
                step(ctx, [&] { readComponent(c, *object, ctx); });
                ctx.setFieldPrefix({});
            }
        });
    }
    // Runs after "components" and before "children", so keys can address components this entry has
    // just added, but not the objects listed in its "children".
    if (const DataValue* overrides = findMember(entry, "override"))
        step(ctx, [&] { applyOverrides(*overrides, *object, ctx); });
    if (const DataValue* children = findMember(entry, "children")) {
        step(ctx, [&] {
            if (!children->IsArray()) {
                ctx.pushField("children");
                ctx.fail("expected a list of objects");
            }
            for (const DataValue& child : children->GetArray()) {
                step(ctx, [&] { build(child, scene, &object->transform(), ctx, path, depth + 1); });
                // Building a child moved the context to that child, whether it succeeded or
                // failed. Setting it back makes errors of the following steps, or of a child entry
                // that isn't even an object, name this object.
                ctx.setObject(object, path);
            }
        });
    }
    // Inactive last, so the flag applies to the whole built tree.
    step(ctx, [&] { object->setActive(readAs<bool>(entry, "active", true, ctx)); });
    return *object;
}

}  // namespace

namespace {

// Both ways of not getting the text, an exception from the read and an empty optional for a
// missing file, become a DataError carrying the file's path.
std::string readWholeFile(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = files::readText(file);
    } catch (const std::exception& e) {
        throw DataError(file.string(), "", "", e.what());
    }
    if (!text)
        throw DataError(file.string(), "", "", "file not found");
    return std::move(*text);
}

}  // namespace

DataDocument readDataFile(const std::filesystem::path& file) {
    return parseData(readWholeFile(file), file.string());
}

// Starts from the parent's full scene path, so errors show where the object really sits, while the
// depth count begins at 0 again. References are not resolved here, unlike in loadText.
SceneObject& SceneLoader::buildObject(const DataValue& entry, Scene& scene, Transform* parent,
                                      FileReadContext& ctx) {
    return build(entry, scene, parent, ctx, parent ? parent->sceneObject()->path() : std::string(),
                 0);
}

// Under a DataErrorCollector this can return a scene even though entries failed, so such a caller
// must look at the collected errors before using it, as SceneReloader does.
std::unique_ptr<Scene> SceneLoader::loadText(std::string_view text, const std::string& fileLabel,
                                             std::string sceneName) {
    const DataDocument doc = parseData(text, fileLabel);
    FileReadContext ctx(fileLabel);
    const DataValue* objects = findMember(doc, "objects");
    if (!objects || !objects->IsArray())
        ctx.fail("a scene file is an object with a list \"objects\"");
    auto scene = std::make_unique<Scene>(std::move(sceneName));
    // SceneReloader later opens this label as the path of the file to watch, so for a scene that
    // comes from a file it has to be the real path.
    scene->setSourceFile(fileLabel);
    for (const DataValue& entry : objects->GetArray()) {
        step(ctx, [&] { build(entry, *scene, nullptr, ctx, std::string(), 0); });
        ctx.setObject(nullptr, {});
    }
    // Has to wait until every root is built, because a reference may point to an object further
    // down the file.
    ctx.resolveReferences(*scene);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::loadFile(const std::filesystem::path& file,
                                             std::string sceneName) {
    return loadText(readWholeFile(file), file.string(), std::move(sceneName));
}

}  // namespace engine
