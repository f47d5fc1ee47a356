// Building the navigation mesh from sources, and the queries on it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTestSupport.h"
#include "engine/scene/SceneLoader.h"

namespace engine::tests {
namespace {

// Voxels and contour simplification put the mesh edge up to 1.3 cells of 0.25 from the
// exact offset.
constexpr float kEdgeTolerance = 0.35f;

// Queries here see only the last built mesh: a change to a source shows in onMesh() after the next
// nav().rebuild(). Tests that loop over rows share one world, so each row ends with clearScene()
// to keep its sources out of the next build.
class NavMesh : public NavTest {
public:
    // A polygon lies within `across` in x and z (height does not matter here).
    bool onMesh(glm::vec3 p, float across = 0.05f) {
        // findNearest() gives 0 when no polygon is in reach. The probes use y = 0 while the mesh
        // may lie about a cell height off the real surface, so the reach of 0.5 in y keeps that
        // offset from deciding the answer.
        return nav().findNearest(p, {across, 0.5f, across}, nullptr) != 0;
    }
    void clearScene() {
        // Destroying a root changes the scene's own list, which the span only views, so the
        // pointers are copied before the loop.
        const auto span = world().activeScene()->rootObjects();
        const std::vector<SceneObject*> roots(span.begin(), span.end());
        for (SceneObject* root : roots)
            destroyImmediate(*root);
    }
};

TEST_F(NavMesh, WalkableBoxGivesGroundInsetByTheAgentRadius) {
    ground(10.0f, 10.0f);
    ASSERT_TRUE(nav().rebuild()) << nav().lastError();
    EXPECT_GT(nav().polygonCount(), 0);

    // Starts 0.6 above the ground, within the reach of 1. The nearest point is straight below, so
    // x and z must come back unchanged and only y moves.
    const std::optional<glm::vec3> centre = nav().samplePosition({1.0f, 0.6f, -2.0f}, 1.0f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 1.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 0.0f, 0.21f) << "on the box's top, within a cell height";
    EXPECT_NEAR(centre->z, -2.0f, 1e-3f);

    // The edge is 0.5 in from the box's side at x = 5.
    const std::optional<glm::vec3> edge = nav().samplePosition({4.9f, 0.0f, 0.0f}, 1.0f);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 4.5f, kEdgeTolerance);
    // Reaching 0.1 inward from 4.9 gets to x = 4.8, still 0.3 outside the nominal edge at 4.5.
    EXPECT_FALSE(onMesh({4.9f, 0.0f, 0.0f}, 0.1f));
    // The ground ends at x = 5, about 15 away, against a reach of 1.
    EXPECT_FALSE(nav().samplePosition({20.0f, 0.0f, 0.0f}, 1.0f)) << "too far to snap";
    EXPECT_FALSE(nav().samplePosition({0.0f, 3.0f, 0.0f}, 1.0f)) << "too high to snap";
}

TEST_F(NavMesh, ObstaclesCutHolesWithTheirWorldTransform) {
    struct Row {
        const char* name;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 size;
        std::vector<glm::vec3> blocked;  // inside the obstacle or within the radius of it
        std::vector<glm::vec3> free;
        float centreY = 1.0f;  // standing on the ground when half its height
    };
    // The probes follow from half the scaled size plus the agent radius of 0.5. The plain box
    // blocks up to 1 + 0.5 = 1.5, so 1.1 is blocked and 2.0 is free. Scaled, it is 4 x 1 and
    // blocks up to 2.5 in x and 1.0 in z. The turned box needs its rotation applied: unturned it
    // would block only up to 1.0 in z, leaving (-1.2, 0, 1.2) free.
    const Row rows[] = {
        {"plain 2 x 2",
         {0, 0, 0},
         {1, 1, 1},
         {2, 2, 2},
         {{0, 0, 0}, {0.9f, 0, 0.9f}, {1.1f, 0, 0}},
         {{2.0f, 0, 0}, {0, 0, -2.0f}, {3, 0, 3}}},
        {"scaled to 4 x 1",
         {0, 0, 0},
         {2, 1, 0.5f},
         {2, 2, 2},
         {{1.8f, 0, 0}, {-2.1f, 0, 0}, {0, 0, 0.6f}},
         {{0, 0, 1.5f}, {3.0f, 0, 0}}},
        // Lower than maxClimb: its voxels merge with the ground's, its footprint still cuts.
        {"low slab",
         {0, 0, 0},
         {1, 1, 1},
         {2, 0.3f, 2},
         {{0, 0, 0}, {1.1f, 0, 0}},
         {{2.0f, 0, 0}},
         0.15f},
        // The long side runs along (1, 0, -1).
        {"turned 45 degrees",
         {0, 45, 0},
         {1, 1, 1},
         {4, 2, 1},
         {{1, 0, -1}, {-1.2f, 0, 1.2f}},
         {{1.2f, 0, 1.2f}, {-1.2f, 0, -1.2f}, {0, 0, 2.2f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The default 20 x 20 ground ends 10 from the origin, far enough that its own inset edge
        // cannot affect a probe.
        ground();
        SceneObject& o = box("Obstacle", NavSourceRole::Obstacle, {0, row.centreY, 0}, row.size);
        o.transform().setEulerAngles(row.euler);
        o.transform().setLocalScale(row.scale);
        ASSERT_TRUE(nav().rebuild()) << nav().lastError();
        for (glm::vec3 p : row.blocked)
            EXPECT_FALSE(onMesh(p)) << p.x << ", " << p.z;
        for (glm::vec3 p : row.free)
            EXPECT_TRUE(onMesh(p)) << p.x << ", " << p.z;
        clearScene();
    }
}

TEST_F(NavMesh, OnlyActiveEnabledSourcesCountAndChangesAreFlagged) {
    ground();
    SceneObject& block = obstacle({0, 0, 0}, 2, 2);
    ASSERT_TRUE(nav().rebuild());
    // A successful rebuild takes in the current sources and so clears the flag.
    EXPECT_FALSE(nav().sourcesChanged());
    EXPECT_FALSE(onMesh({0, 0, 0}));

    block.setActive(false);
    EXPECT_TRUE(nav().sourcesChanged());
    EXPECT_FALSE(onMesh({0, 0, 0})) << "the mesh only changes on rebuild";
    ASSERT_TRUE(nav().rebuild());
    EXPECT_TRUE(onMesh({0, 0, 0}));

    // The object is active again but its component is disabled. Either switch alone is enough to
    // leave the source out.
    block.setActive(true);
    block.getComponent<NavMeshSource>()->setEnabled(false);
    ASSERT_TRUE(nav().rebuild());
    EXPECT_TRUE(onMesh({0, 0, 0}));

    block.getComponent<NavMeshSource>()->setEnabled(true);
    // Builds with the block back in, so the flag is down and the resize that follows is the only
    // change that can raise it.
    ASSERT_TRUE(nav().rebuild());
    block.getComponent<NavMeshSource>()->setSize({4, 2, 4});
    EXPECT_TRUE(nav().sourcesChanged());
    // At size 4 the block now covers 3 to 7 in x and z, which frees the origin. The probe at 6.5
    // also proves the new size: a block 2 wide would end at 6, and that corner point would be
    // about 0.7 from it, outside the radius of 0.5.
    block.transform().setPosition({5, 1, 5});
    ASSERT_TRUE(nav().rebuild());
    EXPECT_TRUE(onMesh({0, 0, 0}));
    EXPECT_FALSE(onMesh({6.5f, 0, 6.5f}));
}

TEST_F(NavMesh, MeshSourcesFollowWindingSlopeAndMirroring) {
    struct Row {
        const char* name;
        bool faceUp;
        glm::vec3 euler;
        glm::vec3 scale;
        bool walkable;
    };
    // Mirroring one axis reverses the winding of the transformed triangles, yet a floor that faced
    // up must still count as one. The two slopes lie on either side of the default slope limit.
    const Row rows[] = {
        {"facing up", true, {0, 0, 0}, {1, 1, 1}, true},
        {"facing down", false, {0, 0, 0}, {1, 1, 1}, false},
        {"mirrored in x", true, {0, 0, 0}, {-1, 1, 1}, true},
        {"slope of 30 degrees", true, {0, 0, 30}, {1, 1, 1}, true},
        {"slope of 60 degrees", true, {0, 0, 60}, {1, 1, 1}, false},
    };
    auto quad = quadMesh("NavQuad", 8.0f, true);
    auto flipped = quadMesh("NavQuadDown", 8.0f, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject& o = createObject("Floor");
        o.transform().setEulerAngles(row.euler);
        o.transform().setLocalScale(row.scale);
        o.addComponent<NavMeshSource>().setMesh(row.faceUp ? quad : flipped);
        // The quad is the only source, so when it is not walkable the rebuild itself fails.
        EXPECT_EQ(nav().rebuild(), row.walkable) << nav().lastError();
        // The quad tilts about the origin, so the probe stays on its surface at any slope. A row
        // that fails after one that built also shows that the earlier mesh is dropped, since it
        // would have covered this point.
        EXPECT_EQ(onMesh({0, 0, 0}, 0.5f), row.walkable);
        clearScene();
    }
}

TEST_F(NavMesh, BrokenInputIsReportedAndNeverBuiltFrom) {
    struct Row {
        const char* name;
        std::function<void(NavMesh&)> setUp;
        const char* error;  // part of the logged error
        bool stillBuilds;   // the other sources make a mesh
    };
    const Row rows[] = {
        {"no source", [](NavMesh&) {}, "no active walkable source", false},
        {"bad cell size",
         [](NavMesh& t) {
             t.ground();
             NavBuildSettings s;
             s.cellSize = 0.0f;
             t.nav().setSettings(s);
         },
         "cellSize must be at least 0.01", false},
        {"mesh shape without a mesh",
         [](NavMesh& t) {
             t.ground();
             // The ground is still a good source, so this row logs the error and builds without
             // the empty one.
             createObject("Empty").addComponent<NavMeshSource>().setShape(NavSourceShape::Mesh);
         },
         "NavMeshSource on '/Empty': shape is Mesh but no mesh is set", true},
        {"index past the positions",
         [](NavMesh& t) {
             t.ground();
             auto mesh = quadMesh("Broken", 2.0f);
             // Four positions allow indices 0 to 3. quadMesh() makes a new mesh on each call, so
             // the damage stays with this row.
             mesh->indices[4] = 9;
             createObject("Bad").addComponent<NavMeshSource>().setMesh(mesh);
         },
         "mesh 'Broken' index 4 is 9, past its 4 positions", true},
        {"sources too far apart",
         [](NavMesh& t) {
             t.ground(2, 2);
             // With cells of 0.25, a span of about 5000 needs some 20000 cells along x, far over
             // the limit.
             t.ground(2, 2, {5000, 0, 0});
         },
         "more than 4096 per side", false},
        {"obstacle covers all",
         [](NavMesh& t) {
             t.ground(4, 4);
             // The obstacle is larger than the ground on every side, so no strip is left along the
             // rim.
             t.obstacle({0, 0, 0}, 5, 5);
         },
         "nothing walkable is left", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the log makes errors().front() below belong to this row.
        log.clear();
        // Settings outlive a row: without this reset the cell size of 0 would fail the rows after
        // it too.
        nav().setSettings({});
        row.setUp(*this);
        EXPECT_EQ(nav().rebuild(), row.stillBuilds);
        // A failed rebuild must leave no mesh at all, not the one from an earlier row.
        EXPECT_EQ(nav().hasMesh(), row.stillBuilds);
        ASSERT_FALSE(log.errors().empty());
        EXPECT_NE(log.errors().front().find(row.error), std::string::npos) << log.errors().front();
        clearScene();
    }
}

TEST_F(NavMesh, BuilderBuildsOnItsFirstFrameAndAgainWhenChunksAreLaidOut) {
    ground(10, 10);
    SceneObject& chunk = ground(10, 10, {20, 0, 0});
    chunk.setActive(false);  // a pooled chunk, waiting
    auto& builder = createObject("Navigation").addComponent<NavMeshBuilder>();
    builder.settings.agentRadius = 1.0f;
    // Adding the builder does not build by itself; that waits for a frame.
    EXPECT_FALSE(nav().hasMesh());

    steps(1);
    ASSERT_TRUE(nav().hasMesh());
    EXPECT_EQ(nav().settings().agentRadius, 1.0f);
    // The ground ends at x = 5, so a radius of 1 puts the edge near 4: 3.5 is on the mesh and 4.5
    // is off it.
    EXPECT_TRUE(onMesh({3.5f, 0, 0}));
    EXPECT_FALSE(onMesh({4.5f, 0, 0})) << "the builder's radius of 1 applies";
    EXPECT_FALSE(onMesh({20, 0, 0}));

    steps(2);
    chunk.setActive(true);
    // At x = 20 the chunk covers 15 to 25, and its mesh would start near 16. Moved to 15 it covers
    // 10 to 20, so the probe at x = 15 succeeds only if the rebuild reads the position set after
    // activation.
    chunk.transform().setPosition({15, -0.5f, 0});  // snapped onto the track after activation
    EXPECT_FALSE(onMesh({15, 0, 0}));
    steps(1);
    EXPECT_TRUE(onMesh({15, 0, 0})) << "rebuilt at the end of the frame that laid it out";
    EXPECT_FALSE(nav().sourcesChanged());
}

TEST_F(NavMesh, ComponentsReadTheirFieldsFromSceneFiles) {
    const std::string text = R"({ "objects": [
        { "name": "Navigation", "components": [ { "type": "engine::NavMeshBuilder",
            "settings": { "agentRadius": 0.25, "cellSize": 0.125 }, "buildOnFirstFrame": false } ] },
        { "name": "Rock", "components": [ { "type": "engine::NavMeshSource",
            "role": "Obstacle", "center": [0, 1, 0], "size": [2, 2, 3] } ] },
        { "name": "Runner", "components": [ { "type": "engine::NavAgent", "speed": 6,
            "stoppingDistance": 0.75, "updatePosition": false, "angularSpeed": 720 } ] } ] })";
    world().addLoadedScene(SceneLoader::loadText(text, "nav.scene.json", "Nav"));
    auto* builder = world().findObject("Navigation")->getComponent<NavMeshBuilder>();
    EXPECT_EQ(builder->settings.agentRadius, 0.25f);
    EXPECT_EQ(builder->settings.cellSize, 0.125f);
    // The file gives only two of the settings; one it leaves out must keep its default.
    EXPECT_EQ(builder->settings.agentHeight, 2.0f) << "defaults stay";
    EXPECT_FALSE(builder->buildOnFirstFrame);
    auto* rock = world().findObject("Rock")->getComponent<NavMeshSource>();
    EXPECT_EQ(rock->role(), NavSourceRole::Obstacle);
    EXPECT_EQ(rock->size(), glm::vec3(2, 2, 3));
    auto* runner = world().findObject("Runner")->getComponent<NavAgent>();
    EXPECT_EQ(runner->speed(), 6.0f);
    EXPECT_EQ(runner->stoppingDistance(), 0.75f);
    EXPECT_FALSE(runner->updatePosition());
    EXPECT_EQ(runner->angularSpeed(), 720.0f);
    // Rock carries the only NavMeshSource in the file, and it is counted without a frame or a
    // rebuild.
    EXPECT_EQ(nav().sourceCount(), 1u);

    const std::string bad = R"({ "objects": [ { "name": "Rock", "components": [
        { "type": "engine::NavMeshSource", "role": "Lava" } ] } ] })";
    try {
        SceneLoader::loadText(bad, "bad.scene.json", "Bad");
        // Reached only when loadText() does not throw, which would mean the bad role was accepted.
        ADD_FAILURE() << "an unknown role loaded";
    } catch (const DataError& e) {
        // The error must name both the field, with its component type, and the object's path, so a
        // scene's author can find the entry.
        EXPECT_EQ(e.field(), "engine::NavMeshSource.role");
        EXPECT_EQ(e.objectPath(), "/Rock");
    }
}

}  // namespace
}  // namespace engine::tests
