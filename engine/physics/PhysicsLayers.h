#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Codecs.h"

// The project's physics layers: 32 numbered layers (a scene object's layer()), their names,
// and which layers collide with which. Both come from "resources/PhysicsLayers.json" in the
// packaged data folder, read on first use and again whenever a physics world is made:
//
//   { "layers": { "Default": 0, "FloorObstacle": 8, "Ground": 11 },
//     "ignoreCollisions": [ ["Bullet", "Bullet"] ] }
//
// Layer 0 is always "Default". Every pair of layers collides unless the file lists it. A missing
// file leaves only "Default" named; a broken one is logged (naming the file and the field) and
// read as missing.
namespace engine::physics {

constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// The number of the layer called `name`, or -1 when no layer has that name.
int nameToLayer(std::string_view name);
// The name of `layer`; empty when it has none or is out of range.
std::string_view layerToName(int layer);
// The bits (1 << number) of the named layers; unknown names add nothing.
std::uint32_t layerMask(std::initializer_list<std::string_view> names);
std::uint32_t layerMask(const std::vector<std::string>& names);

// Whether colliders on layers a and b touch (ray casts ignore this: they take a mask).
bool layersCollide(int a, int b);
// Changes the matrix until the layers are read again; colliders already touching are
// re-filtered at the next physics step.
void setLayersCollide(int a, int b, bool collide);
// The layers that `layer` collides with, as bits.
std::uint32_t collisionMask(int layer);

// Reads the packaged layers file again (tests, hot reload).
void reloadLayers();
// Reads a given file instead (tools, tests). Returns false and logs when it cannot be used.
bool loadLayersFile(const std::filesystem::path& file);
// Grows whenever names or the matrix change.
std::uint64_t layersRevision();

// A set of layers as an authored field: a number (the bits) or a list of layer names, which
// are looked up when the file is read.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
    }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine::physics

namespace engine {

template <>
struct ValueTraits<physics::LayerMask> : detail::TypedCodec<physics::LayerMask> {
    ValueKind kind() const override { return ValueKind::Int; }
    std::string typeName() const override { return "layer mask"; }
    void readValue(physics::LayerMask& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const physics::LayerMask& v, nlohmann::json& out,
                    const WriteContext&) const override;
};

}  // namespace engine
