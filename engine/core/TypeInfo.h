#pragma once

// Describing a type once: its fields and invokable methods. The same description loads
// files, clones templates, binds wired events and feeds the inspector.
//
//   void RaceController::describe(engine::TypeInfo<RaceController>& t) {
//       t.field("nbChunks", &RaceController::nbChunks)
//        .field("speed", &RaceController::speed, engine::FieldHints{.min = 0, .max = 10, .hasRange
//        = true}) .field("willEnded", &RaceController::willEnded, engine::Usage::Runtime)
//        .method("SelectNextPlayer", &RaceController::SelectNextPlayer);
//   }

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Codecs.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TypeDesc.h"

namespace engine {

template <typename T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    template <typename F>
    TypeInfo& field(std::string name, F T::*member, Usage usage = Usage::Authored,
                    FieldHints hints = {}) {
        FieldDesc f;
        f.name = std::move(name);
        f.codec = &codecOf<F>();
        f.usage = usage;
        f.hints = hints;
        if constexpr (std::is_base_of_v<Object, T>) {
            f.address = [member](void* self) -> void* {
                return &(static_cast<T*>(static_cast<Object*>(self))->*member);
            };
        } else {
            f.address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        }
        desc_.addField(std::move(f));
        return *this;
    }
    template <typename F>
    TypeInfo& field(std::string name, F T::*member, FieldHints hints) {
        return field(std::move(name), member, Usage::Authored, hints);
    }

    // A method that wired events may call, with no argument or one (bool, int, float,
    // string, or a reference to an object or component).
    template <typename R>
    TypeInfo& method(std::string name, R (T::*fn)()) {
        MethodDesc m;
        m.name = std::move(name);
        m.argKind = MethodArgKind::None;
        m.invoke = [fn](void* self, const MethodArg&) { (selfAs(self)->*fn)(); };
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
            (selfAs(self)->*fn)(convertArg<Arg>(arg));
        };
        desc_.addMethod(std::move(m));
        return *this;
    }

    TypeDesc& desc() { return desc_; }

private:
    static T* selfAs(void* self) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(static_cast<Object*>(self));
        } else {
            return static_cast<T*>(self);
        }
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
