#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "support/EngineTest.h"

namespace engine::tests {

// One physics step per frame, so a frame count is a step count.
constexpr float kNavStep = 0.02f;

class NavTest : public EngineTest {
public:
    NavTest() { world().createScene("Main"); }

    NavMeshWorld& nav() { return NavMeshWorld::forCurrentWorld(); }

    SceneObject& box(const std::string& name, NavSourceRole role, glm::vec3 position,
                     glm::vec3 size) {
        SceneObject& o = createObject(name);
        o.transform().setPosition(position);
        auto& source = o.addComponent<NavMeshSource>();
        source.setRole(role);
        source.setSize(size);
        return o;
    }
    // Flat ground of `width` x `depth` whose top is at y = 0.
    SceneObject& ground(float width = 20.0f, float depth = 20.0f, glm::vec3 at = {0, 0, 0}) {
        return box("Ground", NavSourceRole::Walkable, at + glm::vec3(0.0f, -0.5f, 0.0f),
                   {width, 1.0f, depth});
    }
    // An obstacle standing on the ground, 2 high.
    SceneObject& obstacle(glm::vec3 center, float sizeX, float sizeZ) {
        return box("Obstacle", NavSourceRole::Obstacle, center + glm::vec3(0.0f, 1.0f, 0.0f),
                   {sizeX, 2.0f, sizeZ});
    }
    NavAgent& agent(const std::string& name, glm::vec3 at) {
        SceneObject& o = createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }
    void steps(int count) { frames(count, kNavStep); }
};

// A flat square of `size` centred on the origin at height 0, two triangles; `faceUp` false
// winds it facing down.
inline std::shared_ptr<Mesh> quadMesh(const std::string& name, float size, bool faceUp = true) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    mesh->positions = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->indices = faceUp ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}
                           : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2};
    mesh->setAssetName(name);
    AssetLibrary::instance().add(Mesh::kAssetKind, name, mesh);
    return mesh;
}

}  // namespace engine::tests
