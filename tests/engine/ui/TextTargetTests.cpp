// Code handed "a text" reaches a UI label and a world text alike, and leaves anything else be.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/WorldText.h"
#include "engine/ui/TextTarget.h"

namespace engine::tests {
namespace {

// Passes every component as a plain Component pointer, so the helpers must find out at run time
// what they were given.
class TextTarget : public UiTest {};

TEST_F(TextTarget, LabelsAndWorldTextsTakeTheTextAndColourOthersAreLeftAlone) {
    SceneObject& root = canvas().sceneObject();
    Component* label = &box("Name", root, {0, 0}, {100, 30}).addComponent<ui::TextLabel>();
    Component* world = &createObject("Damage").addComponent<WorldText>();
    Component* image = &box("Bar", root, {0, 0}, {100, 30}).addComponent<ui::Image>();

    for (Component* text : {label, world}) {
        EXPECT_TRUE(ui::isText(text));
        EXPECT_TRUE(ui::setText(text, "Mia"));
        EXPECT_EQ(ui::textOf(text), "Mia");
        EXPECT_TRUE(ui::setTextColor(text, {0.5f, 0.5f, 0.5f, 1}));
        EXPECT_FLOAT_EQ(ui::textColorOf(text).r, 0.5f);
    }
    // Read from the field itself, so the check does not rest on textOf() agreeing with setText().
    EXPECT_EQ(static_cast<WorldText*>(world)->text, "Mia");

    // The cast gives both list entries the same type. Null is a valid argument and is treated like
    // a component that is no text.
    for (Component* other : {image, static_cast<Component*>(nullptr)}) {
        EXPECT_FALSE(ui::isText(other));
        EXPECT_FALSE(ui::setText(other, "Mia"));
        EXPECT_EQ(ui::textOf(other), "");
        EXPECT_FALSE(ui::setTextColor(other, Color::black()));
        // For anything but a text the second argument comes back as the fallback, here a colour
        // with alpha 0.
        EXPECT_FLOAT_EQ(ui::textColorOf(other, Color::clear()).a, 0.0f);
    }
    // Still 1, so the refused black was not written to the image.
    EXPECT_FLOAT_EQ(static_cast<ui::Image*>(image)->color.r, 1.0f);
}

}  // namespace
}  // namespace engine::tests
