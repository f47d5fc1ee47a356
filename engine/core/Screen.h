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

    // The part of the screen that a phone's notch, rounded corners and system bars leave
    // clear. Kept as insets from the edges (pixels), so it follows resizes; none by default
    // (the whole screen). Negative insets read as 0.
    struct Insets {
        int left = 0;
        int bottom = 0;
        int right = 0;
        int top = 0;
    };
    // The safe area in pixels: x, y of its bottom-left corner, width, height. Insets larger
    // than the screen leave a rectangle of width or height 0 inside it.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static PixelRect safeArea();
    static Insets safeAreaInsets() { return state().safeInsets; }
    static void setSafeAreaInsets(Insets insets);

private:
    struct State {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        float dpi = kDefaultDpi;
        Insets safeInsets;
    };
    static State& state();
};

}  // namespace engine
