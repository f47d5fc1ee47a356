// Agents walking the navigation mesh: destinations, paths, the switches the runners use, and
// their place in the crowd.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavTestSupport.h"

namespace engine::tests {
namespace {

// Leaves the height out, because an agent on the mesh may stand slightly above or below the floor;
// the tests that check y allow 0.25.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Degrees around y: 0 faces +z, 90 faces +x, -90 faces -x. The value jumps between 180 and -180 at
// -z, so differences between two headings are only usable away from there.
float heading(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Adds a walled arena and a walk with a step limit to the NavTest fixture, which supplies the mesh
// world, the agents and the stepping.
class NavAgents : public NavTest {
protected:
    // A 20 x 20 floor with a wall across the middle: 1 thick in x, 8 long in z.
    void arenaWithWall() {
        ground();
        obstacle({0, 0, 0}, 1.0f, 8.0f);
        // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
        // failed but goes on.
        ASSERT_TRUE(nav().rebuild()) << nav().lastError();
    }
    // Tests the agent's centre against the wall's half sizes, 0.5 in x and 4 in z. Height and the
    // agent's radius are not considered.
    static bool insideWall(glm::vec3 p) { return std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f; }

    // Steps until the agent is within its stopping distance (or `limit` steps); returns the
    // steps taken.
    int walkUntilArrived(NavAgent& a, int limit = 1500) {
        for (int i = 0; i < limit; ++i) {
            steps(1);
            // The path has to be there first: until then the distance is a straight line, which
            // can be shorter than the real way round an obstacle.
            if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance() + 0.05f)
                return i + 1;
        }
        // Arriving on the very last step returns the same number, so callers take only a result
        // below the limit as an arrival.
        return limit;
    }
};

TEST_F(NavAgents, WalksAroundAnObstacleUntilWithinItsStoppingDistance) {
    arenaWithWall();
    NavAgent& a = agent("Runner", {-5, 0, 0});
    a.setStoppingDistance(0.5f);
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    EXPECT_NEAR(a.remainingDistance(), 10.0f, 0.01f) << "straight line until a path is found";

    steps(2);
    ASSERT_TRUE(a.hasPath());
    // Round the wall's end at z = +-4, kept half a metre away: over 12.8 m.
    EXPECT_GT(a.remainingDistance(), 12.5f);

    float widest = 0.0f;
    bool crossed = false;
    int taken = 0;
    // Looks at every step, since the end position alone would not tell a walk through the wall
    // from a walk around it.
    for (; taken < 1500 && a.remainingDistance() > a.stoppingDistance(); ++taken) {
        steps(1);
        const glm::vec3 p = a.transform().position();
        crossed = crossed || insideWall(p);
        widest = std::max(widest, std::abs(p.z));
    }
    EXPECT_LT(taken, 1500) << "never arrived";
    EXPECT_FALSE(crossed);
    EXPECT_GT(widest, 4.0f) << "went round the end of the wall";
    // The stopping distance of 0.5 plus 0.1 of leeway.
    EXPECT_LE(flatDistance(a.transform().position(), {5, 0, 0}), 0.6f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);

    steps(50);  // braked and stands
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance());
    // Arriving does not clear the destination.
    EXPECT_TRUE(a.hasDestination());
}

TEST_F(NavAgents, BrakesOnceWithinItsStoppingDistance) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    struct Row {
        float stoppingDistance;
        float nearest;  // braking from 3.5 m/s at 8 m/s2 takes under 0.8 m
        float farthest;
    };
    // For the last row, braking takes 3.5 * 3.5 / (2 * 8) = 0.77 m. Started 3 m out, it leaves the
    // agent about 2.2 m from the target, inside 2.1 to 3.0.
    for (const Row& row : {Row{0.0f, 0.0f, 0.05f}, Row{1.0f, 0.3f, 1.0f}, Row{3.0f, 2.1f, 3.0f}}) {
        SCOPED_TRACE(row.stoppingDistance);
        NavAgent& a = agent("Runner", {-8, 0, 0});
        a.setStoppingDistance(row.stoppingDistance);
        ASSERT_TRUE(a.setDestination({8, 0, 0}));
        // At 50 steps a second this is 8 s, while 16 m at 3.5 m/s take about 4.6 s, so the agent
        // has come to rest before it is measured.
        steps(400);
        const float left = flatDistance(a.transform().position(), {8, 0, 0});
        EXPECT_GE(left, row.nearest);
        EXPECT_LE(left, row.farthest);
        EXPECT_LT(glm::length(a.velocity()), 0.05f);
        EXPECT_NEAR(a.remainingDistance(), left, 0.05f);
        // The next row starts an agent at the same place, so this one has to be out of the crowd
        // before that, not at some later step.
        destroyImmediate(a.sceneObject());
    }
}

TEST_F(NavAgents, RefusesDestinationsAwayFromTheMeshAndKeepsTheLastOne) {
    ground();
    obstacle({5, 0, 5}, 6.0f, 6.0f);
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Runner", {-5, 0, -5});
    ASSERT_TRUE(a.setDestination({-5, 0, 5}));
    // Read back from the agent instead of repeating the request, since a destination may be
    // shifted when it is pulled onto the mesh.
    const glm::vec3 kept = a.destination();

    struct Row {
        const char* name;
        glm::vec3 point;
    };
    // The floor ends at x = 10. The last row lies 1.6 beyond it and is refused, while 10.2 further
    // down is close enough to be taken.
    for (const Row& row : {Row{"far outside", {50, 0, 50}}, Row{"inside a big obstacle", {5, 0, 5}},
                           Row{"high above", {0, 5, 0}}, Row{"beyond the edge", {11.6f, 0, 0}}}) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(a.setDestination(row.point));
        EXPECT_EQ(a.destination(), kept);
    }

    // Near the edge counts, and is pulled onto the mesh.
    ASSERT_TRUE(a.setDestination({10.2f, 0, -5}));
    // The mesh ends about one agent radius, 0.5, before the floor does, so the pulled point lies
    // near 9.5 and not at 10.
    EXPECT_LT(a.destination().x, 9.6f);
    EXPECT_NEAR(a.destination().z, -5.0f, 0.01f);
    EXPECT_LT(walkUntilArrived(a), 1500);
    EXPECT_LT(flatDistance(a.transform().position(), a.destination()), 0.1f);
}

TEST_F(NavAgents, WithoutAMeshOrWhileDisabledNothingIsAccepted) {
    NavAgent& a = agent("Runner", {0, 0, 0});
    EXPECT_FALSE(a.setDestination({1, 0, 1})) << "no mesh yet";
    ground();
    ASSERT_TRUE(nav().rebuild());
    // The mesh exists by now, so being disabled is the only reason left for the refusal.
    a.setEnabled(false);
    EXPECT_FALSE(a.setDestination({1, 0, 1}));
    // The refused calls must leave no trace: no destination, and a distance that reads 0.
    EXPECT_FALSE(a.hasDestination());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavAgents, AnAgentMadeBeforeTheMeshWalksOnceItIsBuilt) {
    ground();
    NavAgent& a = agent("Runner", {-6, 0, -6});
    steps(5);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.remainingDistance(), 0.0f) << "no destination reads 0";
    EXPECT_EQ(a.nextPosition(), glm::vec3(-6, 0, -6));

    ASSERT_TRUE(nav().rebuild());
    // No step in between: the rebuild itself puts waiting agents on the mesh.
    EXPECT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({6, 0, 6}));
    EXPECT_LT(walkUntilArrived(a), 1500);
    EXPECT_LT(flatDistance(a.transform().position(), {6, 0, 6}), 0.1f);
}

TEST_F(NavAgents, AgentsKeepWalkingWhenTheMeshIsRebuilt) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Runner", {-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    steps(100);  // two seconds: about 7 m along
    const glm::vec3 before = a.transform().position();
    // Makes sure that the agent is well under way, so that the checks after the rebuild are made
    // on a walking agent.
    ASSERT_GT(before.x, -4.0f);

    // A wall drops in ahead; the next build routes around it.
    obstacle({2, 0, 0}, 1.0f, 6.0f);
    ASSERT_TRUE(nav().rebuild());
    // These checks run before the next step, so position, speed and destination must be carried
    // over by the rebuild itself.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(flatDistance(a.nextPosition(), before), 0.01f) << "stays where it was";
    EXPECT_GT(glm::length(a.velocity()), 1.0f) << "keeps its speed";
    EXPECT_TRUE(a.hasDestination());

    float widest = 0.0f;
    for (int i = 0; i < 1500 && a.remainingDistance() > 0.1f; ++i) {
        steps(1);
        const glm::vec3 p = a.transform().position();
        EXPECT_FALSE(std::abs(p.x - 2.0f) < 0.5f && std::abs(p.z) < 3.0f) << "through the wall";
        widest = std::max(widest, std::abs(p.z));
    }
    EXPECT_LT(flatDistance(a.transform().position(), {8, 0, 0}), 0.15f);
    // The new wall reaches 3 m to each side, so a larger value means that the agent went round its
    // end.
    EXPECT_GT(widest, 3.0f);
}

TEST_F(NavAgents, UnreachableDestinationsEndAtTheNearestReachablePoint) {
    ground(10, 10);
    // The first ground ends at x = 5 and this one starts at 10. The destination is on the mesh and
    // therefore accepted, but no path joins the two parts.
    ground(4, 4, {12, 0, 0});  // an island beyond a gap
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Runner", {-3, 0, 0});
    a.setStoppingDistance(0.3f);
    ASSERT_TRUE(a.setDestination({12, 0, 0}));
    EXPECT_LT(walkUntilArrived(a), 1500) << "a runner waiting to arrive would wait for ever";
    // The mesh ends about 0.5 before the ground's edge at x = 5, and the stopping distance may
    // hold the agent another 0.3 short of that.
    EXPECT_NEAR(a.transform().position().x, 4.5f, 0.6f) << "at the near edge of its own ground";
}

TEST_F(NavAgents, WithUpdatePositionOffTheAgentSimulatesAndFollowsTheObject) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Player", {0, 0, 0});
    // With both switches off the agent only computes where it would go; moving and turning the
    // object is left to the caller.
    a.setUpdatePosition(false);
    a.setUpdateRotation(false);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    a.transform().setRotation(turned);

    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    steps(50);
    EXPECT_EQ(a.transform().position(), glm::vec3(0, 0, 0)) << "the object stays";
    EXPECT_GT(a.nextPosition().x, 2.0f) << "the agent moved on";
    EXPECT_GT(a.velocity().x, 1.0f);
    EXPECT_GT(a.desiredVelocity().x, 1.0f);
    EXPECT_LT(std::abs(glm::dot(a.transform().rotation(), turned)) - 1.0f, 1e-6f);

    // The game drives the object (a finger, physics): the agent goes along with it.
    a.resetPath();
    for (int i = 1; i <= 40; ++i) {
        // Each step moves the object 0.18 m, about 9 m/s. That is more than twice the walking
        // speed of 3.5 m/s, so the agent has to be placed at the object and cannot just be walking
        // after it.
        a.transform().setPosition({-0.1f * i, 0, 0.15f * i});
        steps(1);
        EXPECT_LT(flatDistance(a.nextPosition(), a.transform().position()), 0.1f) << "step " << i;
    }
    // A jump (a respawn on the far side) is followed at once.
    a.transform().setPosition({7, 0, -7});
    steps(1);
    EXPECT_LT(flatDistance(a.nextPosition(), {7, 0, -7}), 0.1f);
}

TEST_F(NavAgents, MovingTheObjectOfAWalkingAgentTakesItThereAndItGoesOn) {
    arenaWithWall();
    NavAgent& a = agent("Runner", {-5, 0, 0});
    ASSERT_TRUE(a.setDestination({-5, 0, 6}));
    steps(20);
    a.transform().setPosition({5, 0, -6});  // put back on the other side of the wall
    steps(1);
    // The agent goes on walking from the new place within the same step, hence the leeway.
    EXPECT_LT(flatDistance(a.transform().position(), {5, 0, -6}), 0.2f);
    EXPECT_TRUE(a.hasDestination());
    steps(20);

    // Carried off the mesh (a fall): the agent waits there instead of pulling the object back.
    a.transform().setPosition({40, -3, 40});
    steps(5);
    EXPECT_FALSE(a.isOnNavMesh());
    // Exact equality: an agent off the mesh must not write to the object's position at all.
    EXPECT_EQ(a.transform().position(), glm::vec3(40, -3, 40));
    // Putting the object back on the mesh is enough. The destination is not set again, so the
    // arrival below shows that it outlived both the jump and the fall.
    a.transform().setPosition({5, 0, -6});
    steps(1);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(walkUntilArrived(a), 1500);
    EXPECT_LT(flatDistance(a.transform().position(), {-5, 0, 6}), 0.1f);
}

TEST_F(NavAgents, UpdateRotationTurnsTowardsTheMotionAtTheAngularSpeed) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Runner", {0, 0, -6});
    a.setAngularSpeed(90.0f);
    a.transform().setEulerAngles({0, -90, 0});  // facing -x
    ASSERT_TRUE(a.setDestination({0, 0, 6}));   // goes +z

    float last = heading(a.transform());
    for (int i = 0; i < 20; ++i) {
        steps(1);
        const float now = heading(a.transform());
        // 90 degrees a second at 0.02 s a step allows 1.8 degrees for each step.
        EXPECT_LE(std::abs(now - last), 90.0f * kNavStep + 1e-3f) << "step " << i;
        last = now;
    }
    // Twenty steps can turn it by 36 degrees at most, from -90 to -54; a gain of 10 is enough to
    // show that it turns.
    EXPECT_GT(last, -90.0f + 10.0f) << "it has been turning";
    steps(100);
    EXPECT_NEAR(heading(a.transform()), 0.0f, 2.0f) << "faces +z";
    // The turn is around y only, so the object stays upright.
    EXPECT_NEAR(a.transform().up().y, 1.0f, 1e-5f);
}

TEST_F(NavAgents, StoppedAgentsBrakeKeepTheirPathAndGoOnWhenReleased) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("Runner", {-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    steps(60);
    a.setStopped(true);
    steps(50);  // 8 m/s2 takes 3.5 m/s down in under half a second
    const glm::vec3 held = a.transform().position();
    steps(25);
    EXPECT_LT(flatDistance(a.transform().position(), held), 1e-3f);
    EXPECT_LT(glm::length(a.velocity()), 1e-3f);
    EXPECT_TRUE(a.hasPath());
    // The path runs straight along x at z = 0, so what is left is the difference in x. A stopped
    // agent keeps reporting it.
    EXPECT_NEAR(a.remainingDistance(), 8.0f - held.x, 0.05f);

    a.setStopped(false);
    EXPECT_LT(walkUntilArrived(a), 1500);
    EXPECT_LT(flatDistance(a.transform().position(), {8, 0, 0}), 0.1f);
}

TEST_F(NavAgents, SpeedCanBeScaledWhileWalking) {
    ground(30, 30);
    ASSERT_TRUE(nav().rebuild());
    struct Row {
        float speed;
        float z;
    };
    // The lanes are 8 m apart, so the agents do not push each other and each distance depends on
    // its own speed.
    const Row rows[] = {{1.0f, -8}, {2.8f, 0}, {4.0f, 8}};
    std::vector<NavAgent*> agents;
    for (const Row& row : rows) {
        NavAgent& a = agent("Runner", {-12, 0, row.z});
        // High enough for a change of speed to take effect within about a step, so that the
        // distance covered later can be compared with the speed directly.
        a.setAcceleration(100.0f);
        ASSERT_TRUE(a.setDestination({12, 0, row.z}));
        agents.push_back(&a);
    }
    steps(25);
    // The destination is not set again: a new speed must apply to the walk already going on.
    for (std::size_t i = 0; i < agents.size(); ++i)
        agents[i]->setSpeed(rows[i].speed);  // as the race controller does by level
    const std::vector<float> start = {agents[0]->transform().position().x,
                                      agents[1]->transform().position().x,
                                      agents[2]->transform().position().x};
    // Fifty steps are one second, so the metres covered should equal the speed, within a tenth of
    // it.
    steps(50);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(rows[i].speed);
        const float covered = agents[i]->transform().position().x - start[i];
        EXPECT_NEAR(covered, rows[i].speed, 0.1f * rows[i].speed);
    }
}

TEST_F(NavAgents, AgentsPassingEachOtherDoNotOverlap) {
    ground(20, 4);
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("A", {-7, 0, 0});
    NavAgent& b = agent("B", {7, 0, 0});
    // Both walk along z = 0 towards each other, so they would run into one another if neither
    // stepped aside.
    ASSERT_TRUE(a.setDestination({7, 0, 0}));
    ASSERT_TRUE(b.setDestination({-7, 0, 0}));
    float closest = 100.0f;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        closest =
            std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
    }
    // The circles touch at a distance of 1.0; the limit lets them press into each other by at most
    // 0.2.
    EXPECT_GT(closest, 0.8f) << "radii 0.5 each";
    EXPECT_LT(flatDistance(a.transform().position(), {7, 0, 0}), 0.3f);
    EXPECT_LT(flatDistance(b.transform().position(), {-7, 0, 0}), 0.3f);
}

TEST_F(NavAgents, WarpPlacesTheAgentOnTheMeshOrRefuses) {
    arenaWithWall();
    NavAgent& a = agent("Runner", {-5, 0, 0});
    ASSERT_TRUE(a.setDestination({-5, 0, 5}));
    EXPECT_FALSE(a.warp({40, 0, 0}));
    // A refused warp must not move the object even slightly.
    EXPECT_EQ(a.transform().position(), glm::vec3(-5, 0, 0));

    ASSERT_TRUE(a.warp({5, 0.3f, -5}));
    EXPECT_LT(flatDistance(a.transform().position(), {5, 0, -5}), 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f) << "on the mesh";
    // Compared without a step in between, so the warp has to move the agent and its object
    // together.
    EXPECT_EQ(a.nextPosition(), a.transform().position());
    EXPECT_TRUE(a.hasDestination());
    // The agent now stands on the far side of the wall, so arriving takes a new path from there to
    // the old destination.
    EXPECT_LT(walkUntilArrived(a), 1500);
}

TEST_F(NavAgents, DisabledOrDestroyedAgentsLeaveTheCrowd) {
    ground();
    ASSERT_TRUE(nav().rebuild());
    NavAgent& a = agent("A", {-5, 0, 0});
    NavAgent& b = agent("B", {5, 0, 0});
    ASSERT_TRUE(a.setDestination({-5, 0, 5}));
    EXPECT_EQ(nav().agentCount(), 2u);

    a.sceneObject().setActive(false);
    // Switching the object off takes effect at once, with no step needed.
    EXPECT_EQ(nav().agentCount(), 1u);
    EXPECT_FALSE(a.isOnNavMesh());
    a.sceneObject().setActive(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasDestination()) << "comes back without its old destination";

    destroy(b.sceneObject());
    // Unlike setActive above, destroy is given one step to take effect before the count is read.
    steps(1);
    EXPECT_EQ(nav().agentCount(), 1u);
    ASSERT_TRUE(a.setDestination({5, 0, 0})) << "where b stood";
    EXPECT_LT(walkUntilArrived(a), 1500);
}

TEST_F(NavAgents, ACrowdBeyondItsCapacityWaitsForAFreeSlot) {
    ground(30, 30);
    ASSERT_TRUE(nav().rebuild());
    std::vector<NavAgent*> agents;
    // The bound is inclusive, which makes one agent more than the crowd can hold.
    for (int i = 0; i <= NavMeshWorld::kMaxAgents; ++i) {
        // Rows of 16 at 1.5 m, wider than two radii, so the agents start clear of each other.
        // Number 64 opens the fifth row, at x = -12 and z = -6.
        const float x = -12.0f + 1.5f * static_cast<float>(i % 16);
        const float z = -12.0f + 1.5f * static_cast<float>(i / 16);
        agents.push_back(&agent("Runner " + std::to_string(i), {x, 0, z}));
    }
    NavAgent& last = *agents.back();
    EXPECT_FALSE(last.isOnNavMesh());
    EXPECT_TRUE(agents[NavMeshWorld::kMaxAgents - 1]->isOnNavMesh());
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors().front(),
              "NavAgent on '/Runner 64': the crowd is full (64 agents); it "
              "waits off the mesh until one leaves");
    steps(3);
    EXPECT_EQ(log.errors().size(), 1u) << "said once";

    // Frees one slot. The waiting agent must take it during the next step without being enabled
    // again or moved.
    agents.front()->setEnabled(false);
    steps(1);
    EXPECT_TRUE(last.isOnNavMesh());
}

}  // namespace
}  // namespace engine::tests
