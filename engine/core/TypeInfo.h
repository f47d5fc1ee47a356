#pragma once

// Describing a type once: its fields and invokable methods. The same description loads
// files, clones templates, binds wired events and feeds the inspector.
//
//   void RaceController::describe(engine::TypeInfo<RaceController>& t) {
//       t.field("nbChunks", &RaceController::nbChunks, engine::FieldHints{.min = 1})
//        .field("speed", &RaceController::speed, engine::FieldHints{.min = 0, .unit = "m/s"})
//        .property("paused", &RaceController::paused, &RaceController::setPaused)
//        .field("willEnded", &RaceController::willEnded, engine::Usage::Runtime)
//        .method("SelectNextPlayer", &RaceController::SelectNextPlayer);
//   }
//
// See docs/engine-guide.md for the whole vocabulary.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Codecs.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TypeDesc.h"

namespace engine {

namespace detail {

template <typename T>
T* selfAs(void* self) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(static_cast<Object*>(self));
    } else {
        return static_cast<T*>(self);
    }
}

template <typename T>
const T* selfAs(const void* self) {
    return selfAs<T>(const_cast<void*>(self));
}

// A field stored as a member of T.
template <typename T, typename F>
class MemberAccess final : public FieldAccess {
public:
    explicit MemberAccess(F T::*member) : member_(member) {}
    void* address(void* self) const override { return &(selfAs<T>(self)->*member_); }
    void read(void* self, const DataValue& data, ReadContext& ctx) const override {
        codecOf<F>().read(address(self), data, ctx);
    }
    void write(const void* self, nlohmann::json& out, const WriteContext& ctx) const override {
        codecOf<F>().write(&(selfAs<T>(self)->*member_), out, ctx);
    }
    void copy(void* dst, const void* src, const CloneContext& ctx) const override {
        codecOf<F>().copy(address(dst), &(selfAs<T>(src)->*member_), ctx);
    }
    bool isProperty() const override { return false; }

private:
    F T::*member_;
};

// A field reached through a getter and (unless Setter is std::nullptr_t) a setter. Values
// are read into a copy that is handed to the setter; references in it bind when the file is
// complete, and the setter runs again with the bound value.
template <typename T, typename F, typename Getter, typename Setter>
class PropertyAccess final : public FieldAccess {
public:
    PropertyAccess(Getter getter, Setter setter) : getter_(getter), setter_(setter) {}
    void* address(void*) const override { return nullptr; }
    void read(void* self, const DataValue& data, ReadContext& ctx) const override {
        if constexpr (kWritable) {
            auto value = std::make_shared<F>(get(self));
            SetAfterBinding wrapped(
                ctx, [this, self, value] { set(self, *value); }, value);
            codecOf<F>().read(value.get(), data, wrapped);
            set(self, *value);
        } else {
            ctx.fail("can only be read");
        }
    }
    void write(const void* self, nlohmann::json& out, const WriteContext& ctx) const override {
        const F value = get(self);
        codecOf<F>().write(&value, out, ctx);
    }
    void copy(void* dst, const void* src, const CloneContext& ctx) const override {
        if constexpr (kWritable) {
            const F original = get(src);
            F value = get(dst);
            codecOf<F>().copy(&value, &original, ctx);
            set(dst, value);
        }
    }
    bool isProperty() const override { return true; }
    bool writable() const override { return kWritable; }

private:
    static constexpr bool kWritable = !std::is_same_v<Setter, std::nullptr_t>;

    F get(const void* self) const { return std::invoke(getter_, *selfAs<T>(self)); }
    void set(void* self, const F& value) const {
        if constexpr (kWritable)
            std::invoke(setter_, *selfAs<T>(self), value);
    }

    Getter getter_;
    Setter setter_;
};

}  // namespace detail

template <typename T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    // A field stored in a member: `t.field("speed", &Runner::speed)`.
    template <typename F>
    TypeInfo& field(std::string name, F T::*member, Usage usage = Usage::Authored,
                    FieldHints hints = {}) {
        return add(std::move(name), &codecOf<F>(),
                   std::make_shared<detail::MemberAccess<T, F>>(member), usage, hints);
    }
    template <typename F>
    TypeInfo& field(std::string name, F T::*member, FieldHints hints) {
        return field(std::move(name), member, Usage::Authored, hints);
    }

    // A field read through a getter and written through a setter, by files, clones, the
    // inspector and wired events alike, so a live edit takes effect at once:
    //   t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
    // The value type is what the getter returns (by value or const reference); the setter
    // takes it by value or const reference.
    template <typename Getter, typename Setter>
    requires(!std::is_same_v<Setter, Usage> &&
             !std::is_same_v<Setter, FieldHints>) TypeInfo& property(std::string name,
                                                                     Getter getter, Setter setter,
                                                                     Usage usage = Usage::Authored,
                                                                     FieldHints hints = {}) {
        using F = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(std::is_invocable_v<Setter, T&, const F&>,
                      "a property's setter takes the value its getter returns");
        return add(std::move(name), &codecOf<F>(),
                   std::make_shared<detail::PropertyAccess<T, F, Getter, Setter>>(getter, setter),
                   usage, hints);
    }
    template <typename Getter, typename Setter>
    TypeInfo& property(std::string name, Getter getter, Setter setter, FieldHints hints) {
        return property(std::move(name), getter, setter, Usage::Authored, hints);
    }

    // Run-time state worked out by a getter, shown read-only by the inspector:
    //   t.readOnly("isSleeping", &Body::isSleeping)
    template <typename Getter>
    TypeInfo& readOnly(std::string name, Getter getter, FieldHints hints = {}) {
        using F = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        return add(
            std::move(name), &codecOf<F>(),
            std::make_shared<detail::PropertyAccess<T, F, Getter, std::nullptr_t>>(getter, nullptr),
            Usage::Runtime, hints);
    }

    // A method that wired events may call, with no argument or one (bool, int, float,
    // string, or a reference to an object or component).
    template <typename R>
    TypeInfo& method(std::string name, R (T::*fn)()) {
        MethodDesc m;
        m.name = std::move(name);
        m.argKind = MethodArgKind::None;
        m.invoke = [fn](void* self, const MethodArg&) { (detail::selfAs<T>(self)->*fn)(); };
        desc_.addMethod(std::move(m));
        return *this;
    }
    template <typename R, typename A>
    TypeInfo& method(std::string name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodDesc m;
        m.name = std::move(name);
        m.argKind = argKindOf<Arg>();
        m.invoke = [fn](void* self, const MethodArg& arg) {
            (detail::selfAs<T>(self)->*fn)(convertArg<Arg>(arg));
        };
        desc_.addMethod(std::move(m));
        return *this;
    }

    TypeDesc& desc() { return desc_; }

private:
    TypeInfo& add(std::string name, const ValueCodec* codec,
                  std::shared_ptr<const FieldAccess> access, Usage usage, FieldHints hints) {
        FieldDesc f;
        f.name = std::move(name);
        f.codec = codec;
        f.access = std::move(access);
        f.usage = usage;
        f.hints = hints;
        desc_.addField(std::move(f));
        return *this;
    }

    template <typename Arg>
    static constexpr MethodArgKind argKindOf() {
        if constexpr (std::is_same_v<Arg, bool>)
            return MethodArgKind::Bool;
        else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>)
            return MethodArgKind::Int;
        else if constexpr (std::is_floating_point_v<Arg>)
            return MethodArgKind::Float;
        else if constexpr (std::is_same_v<Arg, std::string> ||
                           std::is_same_v<Arg, std::string_view>)
            return MethodArgKind::String;
        else
            return MethodArgKind::Object;
    }

    template <typename Arg>
    static Arg convertArg(const MethodArg& arg) {
        if constexpr (std::is_same_v<Arg, bool>) {
            const bool* b = std::get_if<bool>(&arg);
            return b ? *b : false;
        } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
            const int* i = std::get_if<int>(&arg);
            return static_cast<Arg>(i ? *i : 0);
        } else if constexpr (std::is_floating_point_v<Arg>) {
            if (const float* f = std::get_if<float>(&arg))
                return static_cast<Arg>(*f);
            const int* i = std::get_if<int>(&arg);
            return static_cast<Arg>(i ? *i : 0);
        } else if constexpr (std::is_same_v<Arg, std::string> ||
                             std::is_same_v<Arg, std::string_view>) {
            const std::string* s = std::get_if<std::string>(&arg);
            return s ? Arg(*s) : Arg();
        } else if constexpr (std::is_pointer_v<Arg>) {
            const ObjectId* id = std::get_if<ObjectId>(&arg);
            return id ? dynamic_cast<Arg>(Object::resolve(*id)) : nullptr;
        } else {
            // Ref<U>
            const ObjectId* id = std::get_if<ObjectId>(&arg);
            using U = std::remove_pointer_t<decltype(std::declval<Arg>().get())>;
            return id ? Arg(dynamic_cast<U*>(Object::resolve(*id))) : Arg();
        }
    }

    TypeDesc& desc_;
};

namespace detail {

template <typename T>
std::uint32_t hooksOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        using Plain = void (Behaviour::*)();
        std::uint32_t hooks = 0;
        if (!std::is_same_v<decltype(&T::onFirstFrame), Plain>)
            hooks |= kHookFirstFrame;
        if (!std::is_same_v<decltype(&T::onFrame), Plain>)
            hooks |= kHookFrame;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), Plain>)
            hooks |= kHookPhysicsStep;
        if (!std::is_same_v<decltype(&T::onAfterFrame), Plain>)
            hooks |= kHookAfterFrame;
        return hooks;
    } else {
        return 0;
    }
}

template <typename T>
const TypeDesc& buildType() {
    // Lives for the whole run, like the type itself.
    auto* desc = new TypeDesc(std::string(T::kTypeName), std::type_index(typeid(T)));
    if constexpr (!std::is_void_v<typename T::ReflectedBase>) {
        desc->setBase(&typeOf<typename T::ReflectedBase>());
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        desc->setComponent(true);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            desc->setFactory([] { return std::unique_ptr<Component>(new T()); });
        }
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        desc->setDefaultMaker([] {
            T* instance = new T();
            void* self;
            if constexpr (std::is_base_of_v<Object, T>) {
                self = static_cast<Object*>(instance);
            } else {
                self = instance;
            }
            return std::shared_ptr<void>(self, [instance](void*) { delete instance; });
        });
    }
    desc->setHooks(hooksOf<T>());
    TypeRegistry::instance().remember(*desc);
    if constexpr (requires(TypeInfo<T> & info) { T::describe(info); }) {
        TypeInfo<T> info(*desc);
        T::describe(info);
    }
    return *desc;
}

}  // namespace detail

// The one description of T, built on first use.
template <typename T>
const TypeDesc& typeOf() {
    static const TypeDesc& desc = detail::buildType<T>();
    return desc;
}

// Makes T loadable from files by its full name.
template <typename T>
void registerType() {
    TypeRegistry::instance().add(typeOf<T>());
}

template <detail::Record T>
void ValueTraits<T>::readValue(T& v, const DataValue& d, ReadContext& ctx) const {
    if (!d.IsObject())
        ctx.fail("expected an object of " + typeName() + ", got " + describeData(d));
    readFields(typeOf<T>(), &v, d, ctx);
}

template <detail::Record T>
void ValueTraits<T>::writeValue(const T& v, nlohmann::json& out, const WriteContext& ctx) const {
    detail::writeJsonObject(out);
    writeFields(typeOf<T>(), &v, out, ctx);
}

template <detail::Record T>
void ValueTraits<T>::copyValue(T& dst, const T& src, const CloneContext& ctx) const {
    copyFields(typeOf<T>(), &dst, &src, ctx);
}

}  // namespace engine
