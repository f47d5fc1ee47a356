#pragma once

namespace engine {

// The screen the game draws to. Sizes are pixels; screen points (touches, markers, camera
// conversions) have their origin at the bottom-left with y up. Headless runs start as a
// portrait phone of 540 x 960 pixels; the window back end sets the real size after every
// resize. Main thread only.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.0f;

    static int width() { return state().width; }
    static int height() { return state().height; }
    // Width over height; a zero height reads as 1 so callers never divide by zero.
    static float aspect();
    // Pixels per inch; the headless default is the baseline density of phones.
    static float dpi() { return state().dpi; }

    // Sizes below 1 pixel are raised to 1. A dpi of 0 or less keeps the old value.
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    // Back to the headless defaults.
    static void reset();

private:
    struct State {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        float dpi = kDefaultDpi;
    };
    static State& state();
};

}  // namespace engine
