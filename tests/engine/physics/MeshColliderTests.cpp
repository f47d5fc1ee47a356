// Mesh colliders: static ones keep the mesh's hollows (modelled ground), moving ones, triggers
// and convex ones are hulls; rays, layers and physics moves see them; broken meshes say why.

#include <memory>

#include "PhysicsTestSupport.h"
#include "engine/core/DataError.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Raycast.h"
#include "engine/scene/SceneLoader.h"

namespace engine::tests {
namespace {

class MeshColliders : public PhysicsTest {
protected:
    static AssetRef<Mesh> builtIn(const char* name) {
        return AssetLibrary::instance().load<Mesh>(name);
    }

    // A static mesh collider of `mesh` on a new object at `at`, scaled by `scale`.
    static MeshCollider& meshObject(const std::string& name, AssetRef<Mesh> mesh, glm::vec3 at,
                                    glm::vec3 scale = glm::vec3(1.0f)) {
        SceneObject& o = createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        // Given its mesh before it joins the world, so it never reports having none.
        o.setActive(false);
        MeshCollider& collider = o.addComponent<MeshCollider>();
        collider.setMesh(std::move(mesh));
        o.setActive(true);
        return collider;
    }
};

TEST_F(MeshColliders, AStaticMeshKeepsItsHollowsForBodiesAndRays) {
    // A closed 4 m room: a hull would throw the ball out, the triangles keep it inside.
    MeshCollider& room = meshObject("Room", builtIn("Cube"), {0.0f, 2.0f, 0.0f}, glm::vec3(4.0f));
    EXPECT_TRUE(room.isConcave());
    SceneObject& ball = createObject("Ball");
    ball.transform().setPosition({0.5f, 2.0f, 0.0f});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    addBody(ball);
    frames(120);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.transform().position().x, 0.5f, 0.02f);

    // From above a ray meets the roof; from inside, the floor, its normal facing the ray.
    physics::RaycastHit hit;
    ASSERT_TRUE(
        physics::raycast({-1.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f, physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), &room);
    ASSERT_TRUE(physics::raycast({-1.0f, 3.0f, 0.0f}, {0, -1, 0}, 20.0f, physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(hit.body);
}

TEST_F(MeshColliders, OnlyStaticSolidNonConvexOnesAreConcave) {
    struct Case {
        const char* name;
        bool convex;
        bool trigger;
        int body;  // 0 none, 1 dynamic, 2 kinematic
        bool concave;
    };
    const Case cases[] = {
        {"static", false, false, 0, true},         {"static convex", true, false, 0, false},
        {"static trigger", false, true, 0, false}, {"dynamic", false, false, 1, false},
        {"kinematic", false, false, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneObject& o = createObject(k.name);
        if (k.body)
            addBody(o, k.body == 2);
        MeshCollider& collider = o.addComponent<MeshCollider>();
        collider.setConvex(k.convex);
        collider.setTrigger(k.trigger);
        collider.setMesh(builtIn("Sphere"));
        EXPECT_EQ(collider.isConcave(), k.concave);
        destroyImmediate(o);
    }
    // A body arriving above a static mesh turns it into a hull; leaving, back again.
    SceneObject& parent = createObject("Cart");
    MeshCollider& tub = meshObject("Tub", builtIn("Cube"), glm::vec3(0.0f));
    tub.transform().setParent(&parent.transform());
    EXPECT_TRUE(tub.isConcave());
    Body& cart = addBody(parent, true);
    EXPECT_FALSE(tub.isConcave());
    destroyImmediate(cart);
    EXPECT_TRUE(tub.isConcave());
}

TEST_F(MeshColliders, ModelledGroundCarriesBodiesAndStopsARunnerOnItsLayer) {
    // The built-in plane, flat so it has no hull, is ground all the same.
    MeshCollider& ground = meshObject("Ground", builtIn("Plane"), glm::vec3(0.0f), glm::vec3(4.0f));
    ground.sceneObject().setLayer(physics::nameToLayer("Ground"));
    EXPECT_TRUE(ground.isConcave());
    EXPECT_TRUE(log.errors().empty());
    // A mesh wall 0.6 m thick, near face at z = 2.7.
    meshObject("Wall", builtIn("Cube"), {0.0f, 1.0f, 3.0f}, {8.0f, 2.0f, 0.6f});

    SceneObject& runner = createObject("Runner");
    runner.transform().setPosition({0.0f, 2.0f, 0.0f});
    auto& capsule = runner.addComponent<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.8f);
    Body& body = addBody(runner);
    body.setConstraints(BodyConstraints::FreezeRotation);
    frames(60);
    EXPECT_NEAR(runner.transform().position().y, 0.9f, 0.03f);

    auto& driver = runner.addComponent<PhysicsDriver>();
    driver.step = {0.0f, 0.0f, 7.0f * kStep};
    frames(250);  // 5 s at 7 m/s
    EXPECT_NEAR(runner.transform().position().z, 2.3f, 0.05f);
    EXPECT_NEAR(runner.transform().position().y, 0.9f, 0.03f);

    // Rays see the ground on its layer only.
    EXPECT_TRUE(
        physics::raycast({5.0f, 3.0f, -5.0f}, {0, -1, 0}, 10.0f, physics::layerMask({"Ground"})));
    EXPECT_FALSE(
        physics::raycast({5.0f, 3.0f, -5.0f}, {0, -1, 0}, 10.0f, physics::layerMask({"Default"})));
}

TEST_F(MeshColliders, ABrokenMeshTouchesNothingAndSaysWhy) {
    auto strayIndex = std::make_shared<Mesh>();
    strayIndex->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    strayIndex->indices = {0, 1, 2, 0, 2, 7};
    AssetLibrary::instance().add("mesh", "StrayIndex", strayIndex);
    auto noTriangles = std::make_shared<Mesh>();
    noTriangles->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    AssetLibrary::instance().add("mesh", "NoTriangles", noTriangles);
    struct Case {
        const char* mesh;
        const char* error;
    };
    const Case cases[] = {
        {"StrayIndex",
         "MeshCollider on /Floor: mesh \"StrayIndex\" has index 7 (triangle 1) past its 3 "
         "vertices"},
        {"NoTriangles", "MeshCollider on /Floor: mesh \"NoTriangles\" has no triangles"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mesh);
        MeshCollider& floor = meshObject("Floor", builtIn(k.mesh), glm::vec3(0.0f));
        EXPECT_TRUE(log.containsError(k.error));
        EXPECT_FALSE(floor.isConcave());
        EXPECT_FALSE(physics::raycast({0.2f, 5.0f, 0.2f}, {0, -1, 0}));
        destroyImmediate(floor.sceneObject());
    }
}

TEST_F(MeshColliders, SceneFilesChooseTheMeshAndTheHull) {
    Scene& scene =
        world().addLoadedScene(SceneLoader::loadText(R"({ "objects": [
        { "name": "Ground", "components": [ { "type": "engine::MeshCollider", "mesh": "mesh:Plane" } ] },
        { "name": "Rock", "transform": { "position": [0, 3, 0] },
          "components": [ { "type": "engine::MeshCollider", "mesh": "mesh:Sphere", "convex": true } ] }
    ] })",
                                                     "levels/ground.scene.json", "Ground"));
    (void)scene;
    const auto* ground = world().findObject("Ground")->getComponent<MeshCollider>();
    const auto* rock = world().findObject("Rock")->getComponent<MeshCollider>();
    EXPECT_TRUE(ground->isConcave());
    EXPECT_EQ(ground->mesh()->assetName(), "Plane");
    EXPECT_TRUE(rock->convex());
    EXPECT_FALSE(rock->isConcave());
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
