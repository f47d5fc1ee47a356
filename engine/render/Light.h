#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class LightType { Directional };

template <>
struct EnumTraits<LightType> {
    static constexpr std::array<std::pair<std::string_view, LightType>, 1> entries{{
        {"Directional", LightType::Directional},
    }};
};

// A light of the scene, for Lit materials. Directional: parallel rays travelling along the
// object's forward axis (+Z of its transform), so a light turned 50 degrees about X shines down
// and forward. A surface with normal n receives color * intensity * max(0, dot(n, -direction)).
// No shadows.
//
// File fields: "lightType", "color", "intensity" (default 1). (A component entry's "type" is
// its type name, hence the longer field name.)
class Light : public Behaviour {
    ENGINE_TYPE("engine::Light", engine::Behaviour)
public:
    ~Light() override;
    static void describe(TypeInfo<Light>& t);

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;

    // World direction the light travels in (unit length).
    glm::vec3 direction() const;

    void onEnabled() override;
    void onDisabled() override;

    // The lights that are active and enabled now.
    static std::span<Light* const> enabledLights();
};

}  // namespace engine
