// Parameters: typed values by name, unknown names reported once, triggers consumed once.

#include "AnimTestSupport.h"

namespace engine::tests {
namespace {

// One parameter of each type, and two states that make triggers easy to follow. Hurt has no loop,
// and its exitTime counts in lengths of the state: 1 means 0.15 s, so with steps of 0.1 s it is
// left on the second step after it was entered.
constexpr const char* kParameters = R"({
    "parameters": [
        {"name": "Flag", "type": "bool", "default": true},
        {"name": "Count", "type": "int", "default": 3},
        {"name": "Speed", "type": "float", "default": 1.5},
        {"name": "Hit", "type": "trigger"}],
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Hurt", "length": 0.15}],
    "transitions": [
        {"from": "Idle", "to": "Hurt", "conditions": [{"parameter": "Hit"}]},
        {"from": "Hurt", "to": "Idle", "exitTime": 1}]})";

using AnimParameters = AnimTest;

// Values can be read and set before any frame has run, and a set value is returned at once.
TEST_F(AnimParameters, StartAtTheirDefaultsAndKeepWhatIsSet) {
    AnimationController& c = controllerWith(kParameters);
    EXPECT_TRUE(c.getBool("Flag"));
    EXPECT_EQ(c.getInteger("Count"), 3);
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 1.5f);

    c.setBool("Flag", false);
    c.setInteger("Count", -7);
    c.setFloat("Speed", 0.25f);
    EXPECT_FALSE(c.getBool("Flag"));
    EXPECT_EQ(c.getInteger("Count"), -7);
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 0.25f);
    EXPECT_TRUE(log.errors().empty());
}

// Three uses of "Missing", two sets and a get, give one error between them, and the get falls back
// to false. The mistyped call is reported with the type that was asked for, int, not the type
// declared.
TEST_F(AnimParameters, UnknownOrMistypedNamesLogOnceAndChangeNothing) {
    AnimationController& c = controllerWith(kParameters);
    c.setBool("Missing", true);
    c.setBool("Missing", true);
    EXPECT_FALSE(c.getBool("Missing"));
    c.setInteger("Flag", 5);  // Flag is a bool
    EXPECT_TRUE(c.getBool("Flag"));

    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Missing\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("int parameter \"Flag\""), std::string::npos) << errors[1];
}

// A trigger that stayed set would repeat Hurt, Hurt, Idle every three steps and stand in Hurt at
// the tenth step, where the first check after the return expects Idle.
TEST_F(AnimParameters, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    AnimationController& c = controllerWith(kParameters);
    c.setTrigger("Hit");
    frames(1, 0.1f);
    EXPECT_EQ(c.currentStateName(), "Hurt");
    seconds(1.0f);  // Hurt plays out and returns; the used trigger must not fire again
    EXPECT_EQ(c.currentStateName(), "Idle");
    seconds(1.0f);
    EXPECT_EQ(c.currentStateName(), "Idle");
}

// No frame runs between the set and the reset, so no transition has had the chance to use the
// trigger.
TEST_F(AnimParameters, AResetTriggerDoesNotFire) {
    AnimationController& c = controllerWith(kParameters);
    c.setTrigger("Hit");
    c.resetTrigger("Hit");
    seconds(0.5f);
    EXPECT_EQ(c.currentStateName(), "Idle");
}

// At most one transition is taken in a step, which the expected list relies on. Hurt lasts one
// more step and ends on the next, giving Idle; the waiting trigger fires on the step after that,
// and is then used up, so the second Idle stays.
TEST_F(AnimParameters, ATriggerWaitsUntilATransitionCanUseIt) {
    AnimationController& c = controllerWith(kParameters);
    c.setTrigger("Hit");
    frames(1, 0.1f);
    ASSERT_EQ(c.currentStateName(), "Hurt");
    c.setTrigger("Hit");  // nothing leaves Hurt on Hit: it stays set until Idle uses it
    const std::vector<std::string> expected = {"Hurt", "Idle", "Hurt", "Hurt", "Idle", "Idle"};
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        frames(1, 0.1f);
        seen.push_back(c.currentStateName());
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace engine::tests
