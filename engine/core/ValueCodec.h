#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <rapidjson/fwd.h>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// A value of a data file being read (see DataValue.h).
using DataValue = rapidjson::Value;

class Object;
class TypeDesc;

// What a reflected value is, for tools such as the inspector that show values by kind.
enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Color,
    Vector,
    Rotation,
    Gradient,
    List,
    ObjectRef,
    ComponentRef,
    AssetRef,
    Record,
    Event,
};

// Reading a value from a data file. References cannot be resolved until the whole file
// has been built, so reference codecs hand the context a binder that runs afterwards.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Reports a problem with the value being read; never returns.
    [[noreturn]] virtual void fail(const std::string& problem) const = 0;

    // `path` names an object (or "path#Type" a component) inside the file being read.
    // `bind` is called once the file is built with the resolved object or component; it
    // returns false when the target is not of the field's type.
    virtual void deferReference(std::string path, std::string expectedType,
                                std::function<bool(Object*)> bind) = 0;

    // Asset references ("template:NAME", "material:NAME", ...) load at once.
    virtual std::string currentFieldPath() const = 0;
    virtual void pushField(std::string_view name) = 0;
    virtual void popField() = 0;
    // How many fields are pushed, and going back to that many: a reader that goes on after
    // an error (see DataErrorCollector.h) leaves the fields of the value that failed.
    virtual std::size_t fieldDepth() const { return 0; }
    virtual void popFieldsTo(std::size_t depth) { (void)depth; }
};

// Cloning a tree of objects: references to objects inside the cloned tree are remapped
// to their clones, references outside it are kept.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* remap(Object* original) const = 0;
};

// Writing a value back to data (inspector dumps, tools).
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual std::string pathOf(const Object* target) const = 0;
};

// One named value of an enumeration, as files write it.
struct EnumEntry {
    std::string name;
    std::int64_t value = 0;
};

// Type-erased operations on one C++ value type. One instance per type, shared by every
// field of that type.
class ValueCodec {
public:
    virtual ~ValueCodec() = default;
    virtual ValueKind kind() const = 0;
    virtual std::string typeName() const = 0;
    virtual void read(void* value, const DataValue& data, ReadContext& ctx) const = 0;
    virtual void write(const void* value, nlohmann::json& out, const WriteContext& ctx) const = 0;
    virtual void copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
    // Records and lists expose their structure to tools; leaf codecs return nullptr.
    virtual const TypeDesc* record() const { return nullptr; }
    virtual const ValueCodec* element() const { return nullptr; }
    // Enumerations list their entries in declaration order; other codecs return none.
    virtual std::span<const EnumEntry> enumEntries() const { return {}; }
};

}  // namespace engine
