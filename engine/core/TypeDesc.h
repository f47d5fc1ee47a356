#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ValueCodec.h"

namespace engine {

class Component;

// How a field is used: authored fields are read from files, cloned and shown; shown
// fields are only displayed by the inspector; runtime fields are state, never written
// to files nor copied by cloning.
enum class Usage { Authored, Shown, Runtime };

// Optional presentation hints for the inspector.
struct FieldHints {
    float min = 0.0f;
    float max = 0.0f;
    bool hasRange = false;
    std::string_view unit;
};

struct FieldDesc {
    std::string name;
    const ValueCodec* codec = nullptr;
    // Given the owning object (as its Object* for components, the record itself for plain
    // records), returns the address of the field.
    std::function<void*(void*)> address;
    Usage usage = Usage::Authored;
    FieldHints hints;
};

// The constant argument a wired event may pass to a method.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

enum class MethodArgKind { None, Bool, Int, Float, String, Object };

struct MethodDesc {
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    std::function<void(void* self, const MethodArg& arg)> invoke;
};

// Which engine hooks a behaviour type overrides, so that the frame loop only visits the
// behaviours that have work for a pass.
enum Hook : std::uint32_t {
    kHookFirstFrame = 1u << 0,
    kHookFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookAfterFrame = 1u << 3,
};

class TypeDesc {
public:
    TypeDesc(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const TypeDesc* base() const { return base_; }
    bool isComponent() const { return isComponent_; }
    bool isAbstract() const { return !factory_; }
    std::uint32_t hooks() const { return hooks_; }

    // True when this type is `other` or derives from it.
    bool isA(const TypeDesc& other) const;

    std::unique_ptr<Component> create() const;

    // Own fields only; forEachField walks the bases first.
    const std::vector<FieldDesc>& ownFields() const { return fields_; }
    void forEachField(const std::function<void(const FieldDesc&)>& fn) const;
    const FieldDesc* findField(std::string_view name) const;
    const MethodDesc* findMethod(std::string_view name) const;

    // Registration, used by TypeInfo<T>.
    void setBase(const TypeDesc* base) { base_ = base; }
    void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void setComponent(bool value) { isComponent_ = value; }
    void setHooks(std::uint32_t hooks) { hooks_ = hooks; }
    FieldDesc& addField(FieldDesc field);
    void addMethod(MethodDesc method) { methods_.push_back(std::move(method)); }

private:
    std::string name_;
    std::type_index type_;
    const TypeDesc* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    bool isComponent_ = false;
    std::uint32_t hooks_ = 0;
    std::vector<FieldDesc> fields_;
    std::vector<MethodDesc> methods_;
};

// Every described type, by full name (namespaces included) and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Makes a described type findable by name, for files. Registering the same type twice is
    // harmless; two different types under one name is a programming error (throws).
    void add(const TypeDesc& desc);
    const TypeDesc* find(std::string_view name) const;
    const TypeDesc* find(std::type_index type) const;
    std::vector<const TypeDesc*> all() const;

    // Called by the lazily built descriptions so that typeid look-ups work without any
    // explicit registration.
    void remember(const TypeDesc& desc);

private:
    struct Impl;
    TypeRegistry();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
