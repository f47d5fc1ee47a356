#pragma once

namespace engine {

// The clock of the running game. The frame loop advances it; everything else reads it.
// Game time is scaled by timeScale (0 freezes it); real time is not.
class Time {
public:
    // Scaled and unscaled duration of the current frame, in seconds.
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    // Game seconds since start-up (scaled).
    static double time() { return s_.time; }
    // Real seconds since start-up (the simulated clock when headless).
    static double realtimeSinceStartup() { return s_.realtime; }
    static long frameCount() { return s_.frameCount; }

    static float timeScale() { return s_.timeScale; }
    static void setTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }

    // Fixed interval of physics steps, seconds (default 0.02).
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void setFixedDeltaTime(float dt) {
        if (dt > 0.0f)
            s_.fixedDeltaTime = dt;
    }
    // Inside onPhysicsStep, deltaTime() reads the fixed interval.
    static bool inPhysicsStep() { return s_.inPhysicsStep; }

    // App settings the window back end honours: target frame rate (-1 = platform
    // default), vertical blanks between frames (0 = no vertical sync), and the
    // screen-sleep timeout (-1 = never sleep, -2 = follow the system setting).
    static int targetFrameRate() { return s_.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
    static int vSyncCount() { return s_.vSyncCount; }
    static void setVSyncCount(int count) { s_.vSyncCount = count < 0 ? 0 : count; }
    static int sleepTimeout() { return s_.sleepTimeout; }
    static void setSleepTimeout(int value) { s_.sleepTimeout = value; }

    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;

    // Used by the frame loop only.
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float frameDeltaTime = 0.0f;  // deltaTime outside physics steps
        double time = 0.0;
        double realtime = 0.0;
        long frameCount = 0;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        bool inPhysicsStep = false;
        int targetFrameRate = -1;
        int vSyncCount = 1;
        int sleepTimeout = kSleepSystemSetting;
    };
    static State& state() { return s_; }
    static void reset();

    // Starts frame N: real time advances by realDelta, game time by realDelta * timeScale.
    static void beginFrame(float realDelta) {
        s_.frameCount += 1;
        s_.unscaledDeltaTime = realDelta;
        s_.realtime += realDelta;
        s_.frameDeltaTime = realDelta * s_.timeScale;
        s_.deltaTime = s_.frameDeltaTime;
        s_.time += s_.frameDeltaTime;
    }
    static void enterPhysicsStep() {
        s_.inPhysicsStep = true;
        s_.deltaTime = s_.fixedDeltaTime;
    }
    static void leavePhysicsStep() {
        s_.inPhysicsStep = false;
        s_.deltaTime = s_.frameDeltaTime;
    }

private:
    static State s_;
};

inline Time::State Time::s_{};
inline void Time::reset() {
    s_ = State{};
}

}  // namespace engine
