// Transitions: conditions on each kind of parameter, any-state, exit time, duration, and a
// controller that stands still when disabled.

#include "AnimTestSupport.h"

namespace engine::tests {
namespace {

using AnimTransitions = AnimTest;

// From "A" to "B" under one condition.
std::string oneCondition(const std::string& type, const std::string& condition) {
    // The pieces are pasted together unescaped, so the condition must arrive as a complete JSON
    // key and value with its own quotes, such as "greater": 2, while the type is a bare word that
    // gets its quotes here. The last piece closes, from the inside out, the condition, its list,
    // the transition, the transition list and the document.
    return R"({"parameters": [{"name": "P", "type": ")" + type +
           R"("}], "states": [{"name": "A"}, {"name": "B"}],
              "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", )" +
           condition + "}]}]}";
}

struct ConditionCase {
    const char* type;
    const char* condition;
    float value;  // set through the parameter's own type
    // True when the controller is expected in B after one frame, false when it must still be in A.
    bool fires;
};

TEST_F(AnimTransitions, ConditionsCompareEachKindOfParameter) {
    // Most numeric comparisons get a value on each side of the boundary: "greater": 2 fires at 3
    // but not at 2, so it is strict. The float values 0.25, 0.5 and 0.75 are exact in binary,
    // which lets the equality cases compare without a tolerance.
    const ConditionCase cases[] = {
        {"bool", R"("is": true)", 1, true},
        {"bool", R"("is": true)", 0, false},
        {"bool", R"("is": false)", 0, true},
        {"bool", R"("is": false)", 1, false},
        {"int", R"("greater": 2)", 3, true},
        {"int", R"("greater": 2)", 2, false},
        {"int", R"("less": 2)", 1, true},
        {"int", R"("less": 2)", 2, false},
        {"int", R"("equals": 2)", 2, true},
        {"int", R"("equals": 2)", 3, false},
        {"int", R"("notEquals": 2)", 3, true},
        {"int", R"("notEquals": 2)", 2, false},
        {"float", R"("greater": 0.5)", 0.75f, true},
        {"float", R"("greater": 0.5)", 0.5f, false},
        {"float", R"("less": 0.5)", 0.25f, true},
        {"float", R"("less": 0.5)", 0.5f, false},
        {"float", R"("equals": 0.5)", 0.5f, true},
        {"float", R"("notEquals": 0.5)", 0.5f, false},
    };
    for (const ConditionCase& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.condition + " with " + std::to_string(k.value));
        // The parameter's type is part of the JSON, so each case needs a controller built from its
        // own text.
        AnimationController& c = controllerWith(oneCondition(k.type, k.condition));
        // The setter has to match the declared type. The table's float turns into a bool by
        // comparison with zero, and into an int by a cast that loses nothing because the int cases
        // hold whole numbers.
        if (std::string(k.type) == "bool")
            c.setBool("P", k.value != 0.0f);
        else if (std::string(k.type) == "int")
            c.setInteger("P", static_cast<int>(k.value));
        else
            c.setFloat("P", k.value);
        // With neither an exit time nor a duration, a transition completes within the frame that
        // finds its condition true, so one frame is enough.
        frames(1, 0.1f);
        EXPECT_EQ(c.currentStateName(), k.fires ? "B" : "A");
    }
}

TEST_F(AnimTransitions, AllConditionsOfATransitionMustHold) {
    AnimationController& c = controllerWith(R"({
        "parameters": [{"name": "X", "type": "bool"}, {"name": "N", "type": "int"}],
        "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [
            {"parameter": "X", "is": true}, {"parameter": "N", "equals": 1}]}]})");
    // Only one of the two conditions holds from here on. N keeps its starting value, which must
    // not be 1 for this check to mean anything.
    c.setBool("X", true);
    frames(2, 0.1f);
    EXPECT_EQ(c.currentStateName(), "A");
    c.setInteger("N", 1);
    frames(1, 0.1f);
    EXPECT_EQ(c.currentStateName(), "B");
}

// Play begins in Idle, the first state listed. Die is a trigger, so its condition names only the
// parameter, while the bools state the value they want.
constexpr const char* kAnyState = R"({
    "parameters": [{"name": "Die", "type": "trigger"}, {"name": "Walk", "type": "bool"},
                   {"name": "Stunned", "type": "bool"}],
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
               {"name": "Dead", "length": 1}, {"name": "Stun", "length": 1, "loop": true}],
    "transitions": [
        {"from": "any", "to": "Dead", "conditions": [{"parameter": "Die"}]},
        {"from": "any", "to": "Stun", "conditions": [{"parameter": "Stunned", "is": true}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "is": true}]}]})";

TEST_F(AnimTransitions, AnyStateTransitionsLeaveEveryState) {
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "from Walk" : "from Idle");
        AnimationController& c = controllerWith(kAnyState);
        c.setBool("Walk", walking);
        frames(1, 0.1f);
        // An assertion rather than an expectation: reaching Dead would say nothing about leaving
        // Walk if the controller had never got there.
        ASSERT_EQ(c.currentStateName(), walking ? "Walk" : "Idle");
        c.setTrigger("Die");
        frames(1, 0.1f);
        EXPECT_EQ(c.currentStateName(), "Dead");
    }
}

TEST_F(AnimTransitions, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnTarget) {
    AnimationController& c = controllerWith(kAnyState);
    c.setBool("Walk", true);
    // Both bools are set before the same frame, so two transitions out of Idle are open at once
    // and the order of evaluation decides the outcome.
    c.setBool("Stunned", true);
    frames(1, 0.1f);
    EXPECT_EQ(c.currentStateName(), "Stun");  // before Idle's own transition to Walk
    // Stunned stays true for the whole half second. If the transition could enter its own target,
    // Stun would begin again on every frame and its time would stay near zero. The frame that
    // entered Stun adds nothing to its time, so 0.5 s of a 1 s state gives 0.5.
    seconds(0.5f);
    EXPECT_EQ(c.currentStateName(), "Stun");
    EXPECT_NEAR(c.normalizedTime(), 0.5f, 1e-4f);  // not restarted by the condition still holding
}

// A leaves for B on exit time alone, while B also needs Go to reach C. Both states last 1 s, so
// the fraction 0.5 is also half a second, and the tests below can reckon in seconds.
constexpr const char* kExitTime = R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "states": [{"name": "A", "length": 1.0}, {"name": "B", "length": 1.0}, {"name": "C"}],
    "transitions": [
        {"from": "A", "to": "B", "exitTime": 0.5},
        {"from": "B", "to": "C", "exitTime": 0.5, "conditions": [{"parameter": "Go", "is": true}]}]})";

TEST_F(AnimTransitions, AnExitTimeWaitsForThatFractionOfTheState) {
    AnimationController& c = controllerWith(kExitTime);
    seconds(0.4f);
    EXPECT_EQ(c.currentStateName(), "A");
    EXPECT_NEAR(c.normalizedTime(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(c.currentStateLength(), 1.0f);
    // The total is now 0.6 s. The two checks stand 0.1 s on either side of the mark at 0.5 s.
    seconds(0.2f);
    EXPECT_EQ(c.currentStateName(), "B");
}

TEST_F(AnimTransitions, AnExitTimeAndConditionsMustBothHold) {
    AnimationController& c = controllerWith(kExitTime);
    seconds(0.6f);
    ASSERT_EQ(c.currentStateName(), "B");
    c.setBool("Go", true);
    // B was entered soon after 0.5 s, so it had played for at most about 0.1 s when Go was set.
    // This brings it to about 0.4 s, short of its exit time, and the next 0.3 s takes it past.
    seconds(0.3f);
    EXPECT_EQ(c.currentStateName(), "B");  // conditions hold, exit time not yet
    seconds(0.3f);
    EXPECT_EQ(c.currentStateName(), "C");
}

TEST_F(AnimTransitions, DuringATransitionTheLeftStateStaysCurrentUntilItsEnd) {
    AnimationController& c = controllerWith(R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "A", "length": 2}, {"name": "B", "length": 2}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.5,
                         "conditions": [{"parameter": "Go", "is": true}]}]})");
    c.setBool("Go", true);
    // This frame starts the blend. After another 0.3 s it is still running, and at 0.6 s it is
    // over, which shows that the duration counts in seconds: half of A's 2 s length would have
    // taken 1 s.
    frames(1, 0.1f);
    EXPECT_TRUE(c.isInTransition());
    seconds(0.3f);
    EXPECT_TRUE(c.isInTransition());
    EXPECT_EQ(c.currentStateName(), "A");
    seconds(0.3f);
    EXPECT_FALSE(c.isInTransition());
    EXPECT_EQ(c.currentStateName(), "B");
    // B has played since the transition began.
    EXPECT_NEAR(c.normalizedTime(), 0.6f / 2.0f, 1e-4f);
}

TEST_F(AnimTransitions, ADisabledControllerStandsStill) {
    AnimationController& c = controllerWith(kExitTime);
    seconds(0.2f);
    c.setEnabled(false);
    // Long enough to pass the exit time at 0.5 s if the controller were still running.
    seconds(1.0f);
    EXPECT_EQ(c.currentStateName(), "A");
    EXPECT_NEAR(c.normalizedTime(), 0.2f, 1e-4f);
    c.setEnabled(true);
    // Going on from 0.2 s, this reaches 0.6 s and passes the exit time. A controller that had
    // started over would be at 0.4 s and still in A.
    seconds(0.4f);
    EXPECT_EQ(c.currentStateName(), "B");
}

TEST_F(AnimTransitions, AControllerOnAnInactiveObjectStandsStill) {
    AnimationController& c = controllerWith(kExitTime);
    c.sceneObject().setActive(false);
    seconds(1.0f);
    EXPECT_NEAR(c.normalizedTime(), 0.0f, 1e-6f);
    c.sceneObject().setActive(true);
    // The result is 0.3 and not 1.3, so the time spent inactive is not made up afterwards.
    seconds(0.3f);
    EXPECT_NEAR(c.normalizedTime(), 0.3f, 1e-4f);
}

TEST_F(AnimTransitions, GameTimeFollowsTheTimeScale) {
    AnimationController& c = controllerWith(kExitTime);
    Time::setTimeScale(0.5f);
    // This counts real time: 0.4 s at half scale is 0.2 s of game time, or 0.2 of A's 1 s length.
    seconds(0.4f);
    EXPECT_NEAR(c.normalizedTime(), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace engine::tests
