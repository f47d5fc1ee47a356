/*
 * Finds a component's transform through its owner and its description through the type registry.
 */
#include "engine/core/Component.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const TypeDesc& Component::typeDesc() const {
    // typeid(*this) names the dynamic type, so a derived type needs its own registration, or this
    // throws.
    const TypeDesc* desc = TypeRegistry::instance().find(std::type_index(typeid(*this)));
    if (!desc) {
        throw std::logic_error(std::string("component type without a description: ") +
                               typeid(*this).name());
    }
    return *desc;
}

}  // namespace engine
