#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine::input {

// Where a scripted action aimed at an object lands on the screen this frame.
struct TargetPoint {
    enum class Status : std::uint8_t {
        Found,     // `position` holds the point
        Missing,   // no object at that path in the loaded scenes
        Inactive,  // the object is there but not active in the hierarchy
        OffScreen  // active, but no screen point for it (no camera, behind it, outside)
    };
    Status status = Status::Missing;
    glm::vec2 position{0.0f};  // screen pixels, origin at the bottom-left, y up
};

// Turns an object's path ("/UI/MainMenu/Play") into a screen point. Scripts only keep paths;
// the layer that knows the world, the UI and the cameras supplies the resolver, so input
// stays below them.
class TargetResolver {
public:
    virtual ~TargetResolver() = default;
    virtual TargetPoint resolve(std::string_view path) = 0;
};

}  // namespace engine::input
