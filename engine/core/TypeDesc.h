#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ValueCodec.h"

namespace engine {

class Component;

// How a field is used:
// - Authored: a setting. Read from files, written by tools, copied by cloning, edited in the
//   inspector.
// - Shown: a setting that cannot change live (read once at creation, for example). Read from
//   files, written and cloned like an authored one, but the inspector shows it read-only.
// - Runtime: state. Never read from files, written or cloned; the inspector shows it
//   read-only while the game runs (a runner's life).
enum class Usage { Authored, Shown, Runtime };

// Presentation and checking hints. Either end of the range may be left open; a number in a
// file or an inspector edit outside it is refused. `unit` is shown next to the value and in
// the component reference ("m/s", "deg").
struct FieldHints {
    std::optional<float> min;
    std::optional<float> max;
    std::string_view unit;

    bool hasRange() const { return min.has_value() || max.has_value(); }
    bool allows(double value) const { return !(min && value < *min) && !(max && value > *max); }
};

// How a field's value is reached: a member in place, or a getter and setter pair (a
// property). Files, clones and the inspector all go through it, so a property's setter runs
// whoever writes it. `self` is the owner as its Object* (components, scene objects) or the
// record's own address.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // The member's address; nullptr for a property, which has no storage to point at.
    virtual void* address(void* self) const = 0;
    // Reads the data's value into the field (a property through its setter).
    virtual void read(void* self, const DataValue& data, ReadContext& ctx) const = 0;
    virtual void write(const void* self, nlohmann::json& out, const WriteContext& ctx) const = 0;
    // Copies `src`'s value into `dst`, remapping references through `ctx`.
    virtual void copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
    virtual bool isProperty() const = 0;
    // False for a getter without a setter.
    virtual bool writable() const { return true; }
};

struct FieldDesc {
    std::string name;
    const ValueCodec* codec = nullptr;
    std::shared_ptr<const FieldAccess> access;
    Usage usage = Usage::Authored;
    FieldHints hints;

    bool isProperty() const { return access->isProperty(); }
    // nullptr for a property.
    void* address(void* self) const { return access->address(self); }
    void read(void* self, const DataValue& data, ReadContext& ctx) const {
        access->read(self, data, ctx);
    }
    void write(const void* self, nlohmann::json& out, const WriteContext& ctx) const {
        access->write(self, out, ctx);
    }
    void copy(void* dst, const void* src, const CloneContext& ctx) const {
        access->copy(dst, src, ctx);
    }
    // A setting that files and clones carry (authored or shown).
    bool isSetting() const { return usage != Usage::Runtime; }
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

    // A default-constructed instance, made on first use and kept for the run: what every
    // field holds before a file sets it. Fields' defaults are read from it, so a writer can
    // leave out what equals it. nullptr for abstract types. Addressed like `self` of
    // FieldAccess.
    const void* defaultInstance() const;

    // Own fields only; forEachField walks the bases first.
    const std::vector<FieldDesc>& ownFields() const { return fields_; }
    void forEachField(const std::function<void(const FieldDesc&)>& fn) const;
    const FieldDesc* findField(std::string_view name) const;
    const MethodDesc* findMethod(std::string_view name) const;
    const std::vector<MethodDesc>& ownMethods() const { return methods_; }

    // Registration, used by TypeInfo<T>.
    void setBase(const TypeDesc* base) { base_ = base; }
    void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
    void setDefaultMaker(std::function<std::shared_ptr<void>()> make) {
        makeDefault_ = std::move(make);
    }
    void setComponent(bool value) { isComponent_ = value; }
    void setHooks(std::uint32_t hooks) { hooks_ = hooks; }
    FieldDesc& addField(FieldDesc field);
    void addMethod(MethodDesc method) { methods_.push_back(std::move(method)); }

private:
    std::string name_;
    std::type_index type_;
    const TypeDesc* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<std::shared_ptr<void>()> makeDefault_;
    mutable std::shared_ptr<void> defaultInstance_;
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
