/*
 * Tracks the position in a data file for error messages and holds references back until the
 * objects they name exist. While reading, callers push and pop field names and defer references;
 * resolveReferences then finds each target and passes it to its bind callback. Failures are thrown
 * as DataError.
 */
#include "engine/scene/FileReadContext.h"

#include "engine/core/DataErrorCollector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"

namespace engine {

void FileReadContext::fail(const std::string& problem) const {
    failAt(objectPath_, currentFieldPath(), problem);
}

void FileReadContext::failAt(const std::string& objectPath, const std::string& field,
                             const std::string& problem) const {
    throw DataError(file_, objectPath, field, problem);
}

// Joins prefix and fields with dots, except before an index: "points", "[2]", "x" gives
// "points[2].x".
std::string FileReadContext::currentFieldPath() const {
    std::string path = fieldPrefix_;
    for (const std::string& f : fields_) {
        if (!path.empty() && f.front() != '[')
            path += '.';
        path += f;
    }
    return path;
}

void FileReadContext::pushField(std::string_view name) {
    fields_.emplace_back(name);
}

void FileReadContext::popField() {
    if (!fields_.empty())
        fields_.pop_back();
}

void FileReadContext::deferReference(std::string path, std::string expectedType,
                                     std::function<bool(Object*)> bind) {
    // The holder, object path and field path are captured now, because the context will have moved
    // on by the time the reference is resolved.
    deferred_.push_back(Deferred{std::move(path), std::move(expectedType), std::move(bind), object_,
                                 objectPath_, currentFieldPath()});
}

void FileReadContext::resolveReferences(Scene& scene) {
    for (Deferred& ref : deferred_)
        readStep([&] { resolve(scene, ref); });
    deferred_.clear();
}

// Splits the path at '#': "/Door#Light" means the Light component of /Door, and without '#' the
// target is the object itself. An empty object part means the holder.
void FileReadContext::resolve(Scene& scene, Deferred& ref) const {
    const auto hash = ref.path.find('#');
    const std::string objectPart = ref.path.substr(0, hash);
    SceneObject* object = objectPart.empty() ? ref.holder : scene.findByPath(objectPart);
    if (!object) {
        failAt(ref.objectPath, ref.field,
               "reference \"" + ref.path + "\" names no object in this file");
    }
    Object* target = object;
    if (hash != std::string::npos) {
        const std::string typeName = ref.path.substr(hash + 1);
        const TypeDesc* type = TypeRegistry::instance().find(typeName);
        if (!type)
            failAt(ref.objectPath, ref.field,
                   "reference \"" + ref.path + "\": unknown type " + typeName);
        target = object->getComponent(*type);
        if (!target) {
            failAt(ref.objectPath, ref.field,
                   "reference \"" + ref.path + "\": the object has no " + typeName);
        }
    }
    // bind returns false when the target is not of the type the field expects.
    if (!ref.bind(target)) {
        failAt(ref.objectPath, ref.field,
               "reference \"" + ref.path + "\" is not a " + ref.expectedType);
    }
}

}  // namespace engine
