/*
 * Registers a ray's two fields by name with its type description.
 */
#include "engine/core/Ray.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void Ray::describe(TypeInfo<Ray>& t) {
    t.field("origin", &Ray::origin).field("direction", &Ray::direction);
}

}  // namespace engine
