/*
 * Answers look-ups on a described type by walking from it up its chain of bases, and keeps the
 * single registry that finds descriptions by full name or by C++ type. Look-ups hand out pointers
 * into a description's own vectors, so its fields and methods must all be added before anyone
 * holds on to a result. The registry stores plain pointers, so each description must outlive it.
 */
#include "engine/core/TypeDesc.h"

#include "engine/core/Component.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {

// Records give nullptr too: buildType sets a factory only for concrete, default-constructible
// components.
std::unique_ptr<Component> TypeDesc::create() const {
    return factory_ ? factory_() : nullptr;
}

const void* TypeDesc::defaultInstance() const {
    if (!defaultInstance_ && makeDefault_)
        defaultInstance_ = makeDefault_();
    return defaultInstance_.get();
}

bool TypeDesc::isA(const TypeDesc& other) const {
    for (const TypeDesc* t = this; t; t = t->base_) {
        if (t == &other)
            return true;
    }
    return false;
}

void TypeDesc::forEachField(const std::function<void(const FieldDesc&)>& fn) const {
    if (base_)
        base_->forEachField(fn);
    for (const FieldDesc& f : fields_)
        fn(f);
}

// The search starts at the most derived type, so its field hides a base field of the same name,
// whereas forEachField visits both.
const FieldDesc* TypeDesc::findField(std::string_view name) const {
    for (const TypeDesc* t = this; t; t = t->base_) {
        for (const FieldDesc& f : t->fields_) {
            if (f.name == name)
                return &f;
        }
    }
    return nullptr;
}

const MethodDesc* TypeDesc::findMethod(std::string_view name) const {
    for (const TypeDesc* t = this; t; t = t->base_) {
        for (const MethodDesc& m : t->methods_) {
            if (m.name == name)
                return &m;
        }
    }
    return nullptr;
}

FieldDesc& TypeDesc::addField(FieldDesc field) {
    // Only own fields are compared, so a derived type may reuse a name from its base.
    for (const FieldDesc& f : fields_) {
        if (f.name == field.name) {
            throw std::logic_error("type " + name_ + " describes field '" + field.name + "' twice");
        }
    }
    fields_.push_back(std::move(field));
    return fields_.back();
}

struct TypeRegistry::Impl {
    std::map<std::string, const TypeDesc*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeDesc*> byType;
};

TypeRegistry::TypeRegistry() : impl_(std::make_unique<Impl>()) {}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const TypeDesc& desc) {
    remember(desc);
    // emplace leaves an existing entry alone: adding the same description again passes, and a
    // second type claiming the name throws while the first keeps it.
    auto [it, inserted] = impl_->byName.emplace(desc.name(), &desc);
    if (!inserted && it->second != &desc) {
        throw std::logic_error("two types are registered under the name " + desc.name());
    }
}

void TypeRegistry::remember(const TypeDesc& desc) {
    impl_->byType.emplace(desc.type(), &desc);
}

const TypeDesc* TypeRegistry::find(std::string_view name) const {
    auto it = impl_->byName.find(name);
    return it == impl_->byName.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::find(std::type_index type) const {
    auto it = impl_->byType.find(type);
    return it == impl_->byType.end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::all() const {
    std::vector<const TypeDesc*> result;
    for (const auto& [name, desc] : impl_->byName)
        result.push_back(desc);
    return result;
}

}  // namespace engine
