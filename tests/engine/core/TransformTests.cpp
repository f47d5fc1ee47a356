/*
 * Pins down the conventions of engine::Transform: angles in degrees applied Z, then X, then Y,
 * with +Z forward, +X right and +Y up. Transforms are built directly as locals or fixture members
 * and linked with setParent, so no world or frame loop is involved. Expected values are worked out
 * by hand or taken from a second route, such as the matrix beside transformPoint. Comparisons go
 * through helpers that allow for rounding and print readable values on failure. The re-parenting
 * fixture extends the three-link chain fixture, so a change to the chain's numbers affects both
 * groups.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace {

using engine::Space;
using engine::Transform;

// Used for failure messages and trace labels, so that a mismatch shows its components as numbers.
std::string str(glm::vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

::testing::AssertionResult near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    // The tolerance is absolute, in the units of the vector, so it is relatively stricter for
    // large coordinates than for small ones.
    if (engine::approxEqual(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
}

::testing::AssertionResult sameRotation(glm::quat actual, glm::quat expected) {
    if (engine::approxEqual(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    // Printed as Euler degrees, since raw quaternion components are hard to read. Near gimbal lock
    // the printed angles may look unlike the ones that were set.
    return ::testing::AssertionFailure() << "rotation " << str(engine::quatToEuler(actual))
                                         << " is not " << str(engine::quatToEuler(expected));
}

// Euler angles compared per axis around the circle.
::testing::AssertionResult nearDegrees(glm::vec3 actual, glm::vec3 expected) {
    for (int axis = 0; axis < 3; ++axis) {
        // A plain difference would call 359.9999 and 0 far apart, although they are almost the
        // same angle. The tolerance is in degrees.
        if (!engine::approxEqualDegrees(actual[axis], expected[axis], 2e-3f)) {
            return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// Builds the quaternion without the engine's Euler code, so the chain fixture does not rest on the
// conversion tested above. axis must have unit length, because glm::angleAxis does not normalise
// it.
glm::quat aboutAxis(glm::vec3 axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// ---- euler angles ----

struct EulerCase {
    glm::vec3 input;
    // The one triple that the getter is expected to choose among the many that describe the same
    // turn.
    glm::vec3 readBack;
    // GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
    // without it a failure would show the struct as raw bytes.
    friend void PrintTo(const EulerCase& c, std::ostream* out) {
        *out << "euler " << c.input.x << " " << c.input.y << " " << c.input.z;
    }
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameTurnWithAnglesInRange) {
    const EulerCase& c = GetParam();
    Transform t(nullptr);
    t.setLocalEulerAngles(c.input);
    const glm::vec3 read = t.localEulerAngles();

    // The upper bound is strict, and rounding makes that matter: floats near 360 are about 3e-5
    // apart, so -1e-6 + 360 rounds to exactly 360 and has to be folded to 0.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(read[axis], 0.0f) << str(read);
        EXPECT_LT(read[axis], 360.0f) << str(read);
    }
    // Two separate questions: whether the getter picked the expected triple, and whether that
    // triple rebuilds the stored rotation. At gimbal lock the second can hold for many triples, so
    // the first is what fixes the choice.
    EXPECT_TRUE(nearDegrees(read, c.readBack));
    EXPECT_TRUE(sameRotation(engine::eulerToQuat(read), t.localRotation()));
}

// Whole turns drop out on reading: -30 + 360 is 330, 400 - 360 is 40, and -720 is two full turns,
// so 0. For the gimbal cases, Y 30 and Z 10 give 30 - 10 = 20 at X 90, and 30 + 10 = 40 at X -90,
// with Z read as 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
        EulerCase{{-30, -45, -60}, {330, 315, 300}}, EulerCase{{45, 400, -720}, {45, 40, 0}},
        EulerCase{{-0.001f, 0, 0}, {359.999f, 0, 0}}, EulerCase{{-1e-6f, 0, 0}, {0, 0, 0}},
        // X past 90 is read as the equivalent turn with X below 90.
        EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{89.9f, 10, 20}, {89.9f, 10, 20}},
        // Gimbal lock: only Y - Z (at +90) or Y + Z (at -90) is defined.
        EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 10}, {90, 20, 0}},
        EulerCase{{-90, 30, 10}, {270, 40, 0}}, EulerCase{{270, -45, 0}, {270, 315, 0}}));

// ---- directions ----

struct DirectionCase {
    glm::vec3 euler;
    // Where local +Z, +X and +Y end up in world space.
    glm::vec3 forward, right, up;
};

TEST(TransformDirections, FollowTheEulerOrderZThenXThenY) {
    // The combined turns are there to tell orders apart. For {90, 90, 0}, X first takes forward
    // from +Z to -Y, and the turn about Y leaves it there; Y first would take it to +X, where the
    // turn about X leaves it.
    const DirectionCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},  // X before Y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // Z before Y
        {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},  // Z before X
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(str(c.euler));
        Transform t(nullptr);
        t.setEulerAngles(c.euler);
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.right(), c.right));
        EXPECT_TRUE(near(t.up(), c.up));
    }
}

TEST(TransformDirections, SettersTurnTheMatchingAxis) {
    Transform t(nullptr);
    // The length of 2 must not matter, as the direction alone is used.
    t.setForward({2, 0, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));

    t.setUp({0, 0, 3});  // shortest turn from unrotated: a pitch about +X
    EXPECT_TRUE(near(t.up(), {0, 0, 1}));
    // This shows that setUp starts over and drops the earlier heading: pitching from the previous
    // pose would turn about its forward axis, +X, and leave forward at {1, 0, 0}.
    EXPECT_TRUE(near(t.forward(), {0, -1, 0}));

    t.setForward({0, 0, 0});
    t.setUp({0, 0, 0});
    EXPECT_TRUE(near(t.up(), {0, 0, 1})) << "a zero direction must change nothing";
}

TEST(TransformLocalRotation, IsStoredNormalised) {
    Transform t(nullptr);
    // glm::quat takes w first, so this is w = 2, y = 2. Normalised, both are about 0.7071, a 90
    // degree turn about Y, which sends forward to +X.
    t.setLocalRotation(glm::quat(2, 0, 2, 0));
    EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-6f);
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    // A zero quaternion has no length to divide by, so the identity is stored in its place.
    t.setLocalRotation(glm::quat(0, 0, 0, 0));
    EXPECT_TRUE(sameRotation(t.localRotation(), glm::quat(1, 0, 0, 0)));
}

// ---- world values through a chain ----

// a: at (1,2,3), turned 90 about Y, scaled 2.  b: 1 ahead, pitched 90, stretched on Y.
// c: 1 up, squashed on X.
class TransformChain : public ::testing::Test {
protected:
    // Parents are attached with false, meaning that local values stay as they are; the local
    // setters that follow then define the placement. The uneven scales and the two quarter turns
    // make a wrong order of scaling and turning visible.
    void SetUp() override {
        a.setLocalPosition({1, 2, 3});
        a.setLocalRotation(aboutAxis({0, 1, 0}, 90));
        a.setLocalScale({2, 2, 2});
        ASSERT_TRUE(b.setParent(&a, false));
        b.setLocalPosition({0, 0, 1});
        b.setLocalRotation(aboutAxis({1, 0, 0}, 90));
        b.setLocalScale({1, 3, 1});
        ASSERT_TRUE(c.setParent(&b, false));
        c.setLocalPosition({0, 1, 0});
        c.setLocalScale({0.5f, 1, 1});
    }

    // Members are destroyed in reverse order, so the children go before their parents.
    Transform a{nullptr};
    Transform b{nullptr};
    Transform c{nullptr};
};

TEST_F(TransformChain, WorldValuesCombineTheParents) {
    // b's local {0, 0, 1} is scaled by 2 and turned by a onto +X, giving {1, 2, 3} + {2, 0, 0}.
    EXPECT_TRUE(near(b.position(), {3, 2, 3}));
    // c's local {0, 1, 0} is stretched to 3 by b, pitched onto +Z, doubled to 6 by a and turned
    // onto +X. Added to b's {3, 2, 3} this gives {9, 2, 3}.
    EXPECT_TRUE(near(c.position(), {9, 2, 3}));
    EXPECT_TRUE(sameRotation(c.rotation(), engine::eulerToQuat({90, 90, 0})));
    EXPECT_TRUE(nearDegrees(c.eulerAngles(), {90, 90, 0}));
    EXPECT_TRUE(near(c.forward(), {0, -1, 0}));
    EXPECT_TRUE(near(c.right(), {0, 0, -1}));
    // The local scales multiplied per axis: 2 * 1 * 0.5, 2 * 3 * 1 and 2 * 1 * 1.
    EXPECT_TRUE(near(c.lossyScale(), {1, 6, 2}));
}

TEST_F(TransformChain, WorldSettersReadBack) {
    // c sits two levels down, so the world setters have to convert through b and a before they
    // store local values.
    c.setPosition({-4, 5, 0.5f});
    EXPECT_TRUE(near(c.position(), {-4, 5, 0.5f}));
    const glm::quat wanted = engine::eulerToQuat({10, 200, 30});
    c.setRotation(wanted);
    EXPECT_TRUE(sameRotation(c.rotation(), wanted));
    c.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(nearDegrees(c.eulerAngles(), {0, 45, 0}));
    EXPECT_TRUE(near(c.position(), {-4, 5, 0.5f})) << "turning must not move it";
}

TEST_F(TransformChain, PointsVectorsAndDirectionsRoundTrip) {
    const glm::vec3 samples[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}, {-3, 4, -1}};
    for (glm::vec3 p : samples) {
        SCOPED_TRACE(str(p));
        const glm::vec3 world = c.transformPoint(p);
        // w = 1 makes the matrix apply its translation, as is right for a point; this checks
        // transformPoint against a second way of computing it.
        EXPECT_TRUE(near(glm::vec3(c.localToWorldMatrix() * glm::vec4(p, 1)), world));
        EXPECT_TRUE(near(c.inverseTransformPoint(world), p));
        EXPECT_TRUE(near(glm::vec3(c.worldToLocalMatrix() * glm::vec4(world, 1)), p));

        // Vectors are scaled and turned but not moved, directions are only turned. That is why the
        // length check applies to directions and would fail for vectors under this chain's scales.
        EXPECT_TRUE(near(c.inverseTransformVector(c.transformVector(p)), p));
        const glm::vec3 direction = c.transformDirection(p);
        EXPECT_NEAR(glm::length(direction), glm::length(p), 1e-4f) << "rotation only";
        EXPECT_TRUE(near(c.inverseTransformDirection(direction), p));
    }
    // A unit step along c's X is scaled by 2 * 0.5 and turned onto world -Z.
    EXPECT_TRUE(near(c.transformVector({1, 0, 0}), {0, 0, -1}));
    // Scaling and turning leave the origin where it is, so just the translation remains.
    EXPECT_TRUE(near(c.transformPoint({0, 0, 0}), c.position()));
}

TEST_F(TransformChain, ZeroScaleKeepsInversesFinite) {
    // A scale of 0 on Y flattens b, so the chain's matrix has no true inverse, and dividing by
    // that scale would give infinities or NaN.
    b.setLocalScale({1, 0, 1});
    const glm::vec3 local = c.inverseTransformPoint({1, 1, 1});
    const glm::mat4 inverse = c.worldToLocalMatrix();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(local[i]));
        // glm indexes columns first, so inverse[j][i] is row i of column j. The loops cover the
        // upper three rows, with the translation in column 3.
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(std::isfinite(inverse[j][i]));
        }
    }
}

// ---- re-parenting ----

class TransformReparent : public TransformChain {
protected:
    // The base SetUp has to run as well, since the tests hang loose below a, b or c. loose itself
    // begins as a root, so its local values are also its world values.
    void SetUp() override {
        TransformChain::SetUp();
        loose.setLocalPosition({-2, 1, 5});
        loose.setLocalRotation(engine::eulerToQuat({20, 60, 10}));
        loose.setLocalScale({4, 6, 8});
    }

    Transform loose{nullptr};
};

TEST_F(TransformReparent, KeepingWorldPlacementRecomputesLocals) {
    // Taken before the move; comparing with values read afterwards would prove nothing.
    const glm::vec3 position = loose.position();
    const glm::quat rotation = loose.rotation();

    // The second argument defaults to keeping the world placement, unlike the explicit false in
    // the fixtures.
    ASSERT_TRUE(loose.setParent(&b));
    EXPECT_EQ(loose.parent(), &b);
    EXPECT_TRUE(near(loose.position(), position));
    EXPECT_TRUE(sameRotation(loose.rotation(), rotation));
    EXPECT_TRUE(near(loose.lossyScale(), {4, 6, 8}));
    // World scale divided by b's world scale of {2, 6, 2}: 4 / 2, 6 / 6 and 8 / 2.
    EXPECT_TRUE(near(loose.localScale(), {2, 1, 4}));

    // Without a parent, local and world values are the same, so the original numbers have to
    // return after the round trip.
    ASSERT_TRUE(loose.setParent(nullptr));
    EXPECT_TRUE(near(loose.localPosition(), position));
    EXPECT_TRUE(sameRotation(loose.localRotation(), rotation));
    EXPECT_TRUE(near(loose.localScale(), {4, 6, 8}));
}

TEST_F(TransformReparent, WithoutKeepingWorldPlacementTheLocalsStay) {
    ASSERT_TRUE(loose.setParent(&a, false));
    EXPECT_TRUE(near(loose.localPosition(), {-2, 1, 5}));
    EXPECT_TRUE(near(loose.localScale(), {4, 6, 8}));
    // The untouched local position is now read in a's space, so the object moves in the world.
    EXPECT_TRUE(near(loose.position(), a.transformPoint({-2, 1, 5})));
    // The parent's turn stands on the left, which means that it is applied after the local one.
    EXPECT_TRUE(sameRotation(loose.rotation(), a.rotation() * loose.localRotation()));
}

TEST_F(TransformReparent, RefusesCyclesWithoutAnyChange) {
    // Makes the chain a, b, c, loose, from the root down. The three refused calls try a transform
    // itself, a grandchild and a descendant further below b as the new parent.
    ASSERT_TRUE(loose.setParent(&c));
    const glm::vec3 position = a.localPosition();

    EXPECT_FALSE(a.setParent(&a));
    EXPECT_FALSE(a.setParent(&c));
    EXPECT_FALSE(b.setParent(&loose));

    // A refusal must come before the links are touched; detaching first and checking later would
    // leave a or b cut loose.
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_TRUE(near(a.localPosition(), position));
}

TEST_F(TransformReparent, HierarchyQueries) {
    ASSERT_TRUE(loose.setParent(&c));
    EXPECT_TRUE(loose.isChildOf(a));
    // A transform counts as a child of itself, so callers that want strict descent must rule out
    // equality on their own.
    EXPECT_TRUE(loose.isChildOf(loose));
    EXPECT_FALSE(a.isChildOf(loose));
    EXPECT_EQ(&loose.root(), &a);
    EXPECT_EQ(&a.root(), &a);
    // loose is c's single child, at index 0. Indexes outside the range give null, not an error.
    EXPECT_EQ(c.child(1), nullptr);
    EXPECT_EQ(c.child(-1), nullptr);
}

TEST(TransformLifetime, DestructionUnlinksParentAndChildren) {
    Transform parent(nullptr);
    Transform kept(nullptr);
    ASSERT_TRUE(kept.setParent(&parent));
    // optional lets the test end this one lifetime early, while its parent and child are still
    // alive.
    std::optional<Transform> doomed(std::in_place, nullptr);
    ASSERT_TRUE(doomed->setParent(&parent));
    Transform grandchild(nullptr);
    ASSERT_TRUE(grandchild.setParent(&*doomed));
    grandchild.setLocalPosition({1, 2, 3});
    doomed->setLocalPosition({5, 0, 0});

    // Runs the destructor, which has to clear links in both directions, or parent and grandchild
    // would keep pointers to a dead object. The grandchild becomes a root with its local {1, 2,
    // 3}, so its world position jumps there from {6, 2, 3}.
    doomed.reset();
    EXPECT_EQ(grandchild.parent(), nullptr);
    EXPECT_TRUE(near(grandchild.position(), {1, 2, 3})) << "locals are kept";
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.child(0), &kept);
}

// ---- sibling order ----

TEST(TransformSiblings, MovesShiftTheOthersAndClamp) {
    Transform parent(nullptr);
    Transform n0(nullptr), n1(nullptr), n2(nullptr), n3(nullptr);
    for (Transform* t : {&n0, &n1, &n2, &n3}) {
        ASSERT_TRUE(t->setParent(&parent));
    }
    // Copies the child pointers afresh at each call, so a result is not changed by later moves.
    auto order = [&] {
        std::vector<Transform*> seen(parent.children().begin(), parent.children().end());
        return seen;
    };
    using List = std::vector<Transform*>;

    // The index is the final position after the move: n3 goes to slot 1, and n1 and n2 shift up by
    // one.
    n3.setSiblingIndex(1);
    EXPECT_EQ(order(), (List{&n0, &n3, &n1, &n2}));
    EXPECT_EQ(n1.siblingIndex(), 2);
    n0.setAsLastSibling();
    EXPECT_EQ(order(), (List{&n3, &n1, &n2, &n0}));
    // Out-of-range indexes are clamped: -5 becomes the first slot, and 99 below becomes the last.
    n2.setSiblingIndex(-5);
    EXPECT_EQ(order(), (List{&n2, &n3, &n1, &n0}));
    n3.setSiblingIndex(99);
    EXPECT_EQ(order(), (List{&n2, &n1, &n0, &n3}));
    n0.setAsFirstSibling();
    EXPECT_EQ(order(), (List{&n0, &n2, &n1, &n3}));

    // Leaving the parent closes the gap, so the remaining three keep their relative order.
    ASSERT_TRUE(n2.setParent(nullptr));
    EXPECT_EQ(order(), (List{&n0, &n1, &n3}));
    EXPECT_EQ(n2.siblingIndex(), 0);
    n2.setSiblingIndex(3);  // a root has no siblings here
    EXPECT_EQ(n2.siblingIndex(), 0);
}

// ---- lookAt ----

TEST(TransformLookAt, PointsForwardAtTheTargetWithTheTopUp) {
    // The last target is steep but not vertical: seen from {1, 1, 1} it lies at {-0.99, -10, -1},
    // which still has a horizontal part to give a heading.
    const glm::vec3 targets[] = {{0, 0, 5}, {3, 0, 0}, {-1, 2, -4}, {0.01f, -9, 0}};
    for (glm::vec3 target : targets) {
        SCOPED_TRACE(str(target));
        Transform t(nullptr);
        t.setPosition({1, 1, 1});
        t.lookAt(target);
        EXPECT_TRUE(near(t.forward(), glm::normalize(target - glm::vec3(1, 1, 1))));
        // A level right axis rules out a tilt but would also allow an upside-down pose, so the
        // sign of up is checked too.
        EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << "no roll";
        EXPECT_GT(t.up().y, 0.0f);
    }
}

TEST(TransformLookAt, StraightUpOrDownPitchesFromTheCurrentHeading) {
    struct Case {
        float headingDegrees;
        glm::vec3 target;
    };
    // The transform stays at the origin, so a target is also the direction to it. These lie along
    // the default up axis, where the target gives no heading and the cross product of up and
    // direction is zero.
    const Case cases[] = {{0, {0, 10, 0}}, {90, {0, 10, 0}}, {-30, {0, -3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headingDegrees);
        Transform t(nullptr);
        t.setEulerAngles({0, c.headingDegrees, 0});
        // A pure pitch turns about the right axis, so that axis must stay the same when the
        // heading is kept.
        const glm::vec3 rightBefore = t.right();
        t.lookAt(c.target);
        EXPECT_TRUE(near(t.forward(), glm::normalize(c.target)));
        EXPECT_TRUE(near(t.right(), rightBefore));
        // Looking up again from there keeps the roll.
        t.lookAt(c.target * 2.0f);
        // By now forward is vertical and has no horizontal part to take a heading from, so a
        // second call is a case of its own.
        EXPECT_TRUE(near(t.right(), rightBefore));
    }
}

TEST(TransformLookAt, TargetAtThePositionChangesNothing) {
    Transform t(nullptr);
    t.setPosition({2, 3, 4});
    t.setEulerAngles({10, 20, 30});
    const glm::quat before = t.rotation();
    // The offset is zero and cannot be normalised; the old rotation has to stay instead of turning
    // into NaN.
    t.lookAt({2, 3, 4});
    EXPECT_TRUE(sameRotation(t.rotation(), before));
}

TEST(TransformLookAt, WorksUnderATurnedParent) {
    Transform parent(nullptr), t(nullptr);
    parent.setEulerAngles({0, 90, 45});
    parent.setPosition({1, 0, 0});
    ASSERT_TRUE(t.setParent(&parent, false));
    t.setLocalPosition({0, 0, 2});
    // The target is built from the world position, so the wanted direction is exactly world -Z.
    // The parent's yaw and tilt must be cancelled out in the stored local rotation.
    t.lookAt(t.position() + glm::vec3(0, 0, -1), {0, 1, 0});
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
}

// ---- rotate, rotateAround, translate ----

class TransformMotion : public ::testing::Test {
protected:
    // The parent is tilted and unevenly scaled, so that self, parent and world axes differ, and a
    // parent scale leaking into a world-space move would show.
    void SetUp() override {
        parent.setEulerAngles({0, 0, 30});
        parent.setLocalScale({2, 1, 3});
        ASSERT_TRUE(t.setParent(&parent, false));
        t.setLocalPosition({1, 0, 0});
        t.setLocalEulerAngles({0, 90, 0});
    }

    Transform parent{nullptr};
    Transform t{nullptr};
};

TEST_F(TransformMotion, RotateSelfTurnsAboutOwnAxesAndWorldAboutWorldAxes) {
    const glm::quat before = t.rotation();
    // Multiplied on the right the pitch is applied first, about the object's own axes; on the left
    // it comes last, about the world's.
    const glm::quat pitch = engine::eulerToQuat({90, 0, 0});

    t.rotate({90, 0, 0}, Space::Self);
    EXPECT_TRUE(sameRotation(t.rotation(), before * pitch));
    // Put back before each variant, so that the turns do not add up.
    t.setRotation(before);
    t.rotate({1, 0, 0}, 90, Space::Self);
    EXPECT_TRUE(sameRotation(t.rotation(), before * pitch));

    t.setRotation(before);
    t.rotate({90, 0, 0}, Space::World);
    EXPECT_TRUE(sameRotation(t.rotation(), pitch * before));
    t.setRotation(before);
    // The axis is not of unit length; just its direction may count, and the turn stays 90 degrees.
    t.rotate({2, 0, 0}, 90, Space::World);
    EXPECT_TRUE(sameRotation(t.rotation(), pitch * before));
    EXPECT_FALSE(sameRotation(before * pitch, pitch * before)) << "the case must tell them apart";

    // Follows straight on from the last world turn, so the expected value is still pitch * before.
    t.rotate({0, 0, 0}, 45);
    EXPECT_TRUE(sameRotation(t.rotation(), pitch * before)) << "a zero axis changes nothing";
}

TEST(TransformRotate, SelfPitchOfATurnedObjectLooksDownWorldPitchDoesNot) {
    Transform t(nullptr);
    t.setEulerAngles({0, 90, 0});
    // After the yaw, the object's own X axis is world -Z, so this pitch carries forward from +X
    // down to -Y.
    t.rotate({90, 0, 0}, Space::Self);
    EXPECT_TRUE(near(t.forward(), {0, -1, 0}));

    t.setEulerAngles({0, 90, 0});
    // Forward already lies along world X, the axis of this turn, so it stays, and up swings from
    // +Y to +Z.
    t.rotate({90, 0, 0}, Space::World);
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 0, 1}));
}

TEST_F(TransformMotion, RotateAroundSwingsPositionAndTurnsRotation) {
    t.setPosition({2, 0, 0});
    t.setEulerAngles({30, 0, 0});  // pitched, so a turn about world Y does not commute with it
    t.rotateAround({1, 0, 0}, {0, 5, 0}, 90);
    // The offset from the pivot is {1, 0, 0}; a quarter turn about Y makes it {0, 0, -1}, and
    // adding the pivot gives {1, 0, -1}. The axis length of 5 plays no part.
    EXPECT_TRUE(near(t.position(), {1, 0, -1}));
    // The 30 degree pitch gives forward {0, -0.5, 0.866}; the turn about world Y moves the Z part
    // onto X and keeps the drop of -0.5.
    EXPECT_TRUE(near(t.forward(), {0.866025f, -0.5f, 0}));

    t.rotateAround({1, 0, 0}, {0, 1, 0}, -450);  // back by 90 plus a whole extra turn
    EXPECT_TRUE(near(t.position(), {2, 0, 0}));
    EXPECT_TRUE(near(t.forward(), {0, -0.5f, 0.866025f}));
}

TEST_F(TransformMotion, TranslateSelfFollowsTheRotationInWorldUnits) {
    t.setRotation(engine::eulerToQuat({0, 90, 0}));
    const glm::vec3 start = t.position();
    t.translate({0, 0, 2}, Space::Self);
    // With a yaw of 90 the object's +Z is world +X. The step stays exactly 2 long although the
    // parent's scale is {2, 1, 3}.
    EXPECT_TRUE(near(t.position(), start + glm::vec3(2, 0, 0)));
    t.translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(near(t.position(), start + glm::vec3(2, 0, 2)));
}

}  // namespace
