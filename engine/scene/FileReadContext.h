#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/ValueCodec.h"

namespace engine {

class Scene;
class SceneObject;

// Reading one data file: keeps track of where we are (object path, field path) so that
// every error names the file, the object and the field, and collects the references that
// can only be resolved once every object of the file exists.
class FileReadContext : public ReadContext {
public:
    explicit FileReadContext(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& problem) const override;
    [[noreturn]] void failAt(const std::string& objectPath, const std::string& field,
                             const std::string& problem) const;
    void deferReference(std::string path, std::string expectedType,
                        std::function<bool(Object*)> bind) override;
    std::string currentFieldPath() const override;
    void pushField(std::string_view name) override;
    void popField() override;
    std::size_t fieldDepth() const override { return fields_.size(); }
    void popFieldsTo(std::size_t depth) override {
        if (depth < fields_.size())
            fields_.resize(depth);
    }

    const std::string& file() const { return file_; }
    void setObject(SceneObject* object, std::string path) {
        object_ = object;
        objectPath_ = std::move(path);
    }
    void setFieldPrefix(std::string prefix) { fieldPrefix_ = std::move(prefix); }

    // Resolves the collected references against `scene`; "#Type" paths are relative to the
    // object whose field holds them. With a DataErrorCollector active, every broken
    // reference is noted, not just the first.
    void resolveReferences(Scene& scene);

private:
    struct Deferred {
        std::string path;
        std::string expectedType;
        std::function<bool(Object*)> bind;
        SceneObject* holder;
        std::string objectPath;
        std::string field;
    };
    void resolve(Scene& scene, Deferred& ref) const;

    std::string file_;
    std::string objectPath_;
    std::string fieldPrefix_;
    SceneObject* object_ = nullptr;
    std::vector<std::string> fields_;
    std::vector<Deferred> deferred_;
};

}  // namespace engine
