#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// `signature` names the Ref's target type (the compiler's spelling of Ref<T>::checked).
[[noreturn]] void emptyRefDereferenced(const char* signature);
}  // namespace detail

// A weak, generational handle to a scene object or component. It reads as empty once
// the target has been deleted (at the end of the frame in which it was destroyed), so
// code may keep it across frames and scene loads and test it before use. Routines hold their
// objects this way too, never by reference: a routine outlives the frame it started in.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr when it is gone. The pointer must not outlive the calling code.
    T* get() const {
        Object* object = Object::resolve(id_);
        // The static type was checked when the handle was made; the slot's generation
        // guarantees it is still that object.
        return object ? static_cast<T*>(object) : nullptr;
    }
    // The target, which must be there: dereferencing an empty Ref is a bug in the calling
    // code (test it first). Debug and sanitizer builds stop at it with an assertion; release
    // builds throw std::logic_error, which the hook that ran the code logs with its object.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        T* target = get();
        if (!target) [[unlikely]]
            detail::emptyRefDereferenced(__PRETTY_FUNCTION__);
        return target;
    }

    ObjectId id_;
};

// A handle of a more derived type, or empty when the target is not one.
template <typename To, typename From>
Ref<To> refCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
