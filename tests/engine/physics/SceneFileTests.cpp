// Bodies and colliders described in scene files.

#include <memory>

#include "PhysicsTestSupport.h"
#include "engine/core/DataError.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Raycast.h"
#include "engine/scene/SceneLoader.h"

namespace engine::tests {
namespace {

// Loads physics scenes through SceneLoader and checks the results from two sides. A good file from
// the test data directory is compared value by value, then raycasts and a falling crate show that
// the loaded values also shape the simulation. Bad components are wrapped in inline JSON and must
// throw a DataError whose message locates the fault. The fixture registers the Wedge mesh before a
// test body runs, so a scene can refer to it by name.
class PhysicsSceneFiles : public PhysicsTest {
protected:
    PhysicsSceneFiles() {
        auto wedge = std::make_shared<Mesh>();
        // Four corners that do not share a plane, so the points enclose a volume.
        wedge->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        AssetLibrary::instance().add("mesh", "Wedge", wedge);
    }
    // Joins the name to the physics folder of the test data, so callers pass a bare file name.
    Scene& load(const char* file) {
        return world().addLoadedScene(SceneLoader::loadFile(
            std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "physics" / file, "Stack"));
    }
};

TEST_F(PhysicsSceneFiles, BodiesAndCollidersLoadWithTheirSettingsAndSimulate) {
    load("Stack.scene.json");
    SceneObject* crate = world().findObject("Crate");
    ASSERT_NE(crate, nullptr);
    const Body& body = *crate->getComponent<Body>();
    EXPECT_EQ(body.mass(), 4.0f);
    EXPECT_EQ(body.drag(), 0.5f);
    EXPECT_EQ(body.angularDrag(), 1.0f);
    EXPECT_FALSE(body.canSleep());
    EXPECT_EQ(body.constraints(), BodyConstraints::FreezeRotationX |
                                      BodyConstraints::FreezeRotationZ |
                                      BodyConstraints::FreezePositionZ);
    EXPECT_EQ(crate->getComponent<BoxCollider>()->size(), glm::vec3(1.0f, 0.5f, 1.0f));
    // The lid is looked up under the crate, and its collider must attach to the crate's body.
    const Collider& lid = *world().findObject("Crate/Lid")->getComponent<SphereCollider>();
    EXPECT_TRUE(lid.isTrigger());
    EXPECT_EQ(lid.attachedBody(), &body);
    // Gravity and solver iterations are read through free functions, not from an object: loading
    // the scene has to set them as well.
    EXPECT_EQ(physics::gravity(), glm::vec3(0.0f, -4.0f, 0.0f));
    EXPECT_EQ(physics::solverIterations(), 8);

    SceneObject* pole = world().findObject("Pole");
    const Body& poleBody = *pole->getComponent<Body>();
    EXPECT_TRUE(poleBody.isKinematic());
    EXPECT_FALSE(poleBody.useGravity());
    EXPECT_EQ(poleBody.constraints(), BodyConstraints::FreezeAll);
    EXPECT_EQ(pole->getComponent<CapsuleCollider>()->direction(), CapsuleDirection::X);
    EXPECT_EQ(pole->getComponent<MeshCollider>()->mesh()->assetName(), "Wedge");
    // The capsule lies along X: 3 long, 0.3 thick.
    physics::RaycastHit hit;
    ASSERT_TRUE(physics::raycast({-8.0f, 3.0f, 0.0f}, {1, 0, 0}, 10.0f, physics::kAllLayers, hit));
    // Round shapes are hit to within a few millimetres.
    EXPECT_NEAR(hit.point.x, -5.5f, 0.01f);
    // Straight down onto the capsule's middle: the axis at 3 plus the radius 0.3 gives 3.3.
    // Standing upright, it would be hit 1.5 above its axis, at 4.5.
    ASSERT_TRUE(physics::raycast({-4.0f, 8.0f, 0.0f}, {0, -1, 0}, 10.0f, physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 3.3f, 0.01f);

    // The crate moves right as it falls under the scene's gravity and lands with its scaled,
    // offset box: one unit high at scale 2, centred half a unit below the object, so the object
    // rests one unit above the ground.
    frames(150);
    const glm::vec3 p = crate->transform().position();
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
    EXPECT_GT(p.x, 1.2f);
    // Exact, because position Z is frozen. The frozen X and Z rotations likewise keep the crate
    // upright in the check below.
    EXPECT_EQ(p.z, 0.0f);
    const glm::vec3 up = crate->transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsSceneFiles, WrongValuesNameTheFileObjectAndField) {
    struct Row {
        const char* component;
        // A fragment to find in the message, so a row can pin the bad value or just the field.
        const char* error;
    };
    const Row rows[] = {
        {R"({ "type": "engine::Body", "constraints": ["FreezeSideways"] })",
         "field 'engine::Body.constraints': unknown constraint \"FreezeSideways\""},
        {R"({ "type": "engine::Body", "constraints": 5 })",
         "expected a constraint name or a list of them"},
        {R"({ "type": "engine::CapsuleCollider", "direction": "W" })",
         "field 'engine::CapsuleCollider.direction': unknown value \"W\""},
        {R"({ "type": "engine::MeshCollider", "mesh": "mesh:Missing" })",
         "field 'engine::MeshCollider.mesh'"},
        {R"({ "type": "engine::BoxCollider", "size": [1, 2] })",
         "field 'engine::BoxCollider.size'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.component);
        const std::string text =
            std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") + row.component +
            " ] } ] }";
        try {
            // The path is only a label here, since the text is passed in directly, but the message
            // must still quote it. If nothing is thrown, the failure is recorded and the remaining
            // rows still run.
            SceneLoader::loadText(text, "levels/physics.scene.json", "Broken");
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("levels/physics.scene.json: object /Thing"), std::string::npos)
                << message;
            EXPECT_NE(message.find(row.error), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace engine::tests
