#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/Keys.h"
#include "engine/input/RawInput.h"
#include "engine/input/TargetResolver.h"

namespace engine::input {

// A broken input script. The message names the file, the action's index (0-based) and
// the field, e.g. `input.json: action 3: "frames" must be a positive integer`.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input for headless runs (tests, bots): a timeline of finger, key and app actions, each
// at a frame number, built from code or loaded from a JSON file.
//
// File shape (comments allowed):
//
//   { "actions": [
//     { "frame": 10, "tap": [270, 480] },
//     { "frame": 12, "tap": "/UI/MainMenu/Play" },
//     { "frame": 20, "drag": { "finger": 0, "from": [100, 100], "to": [300, 100],
//                              "frames": 15 } },
//     { "frame": 36, "drag": { "finger": 0, "from": "/Level/Player", "to": [270, 700],
//                              "frames": 30 } },
//     { "frame": 40, "down": { "finger": 1, "pos": [50, 60] } },
//     { "frame": 41, "move": { "finger": 1, "pos": [55, 60] } },
//     { "frame": 45, "up": { "finger": 1 } },
//     { "frame": 50, "key": "Escape" },
//     { "frame": 60, "key": "P", "hold": 5 },
//     { "frame": 70, "app": "pause" }  // pause | resume | focus-lost | focus-gained | quit
//   ] }
//
// "frame" is a non-negative integer, "finger" a non-negative integer, positions are
// [x, y] in screen pixels (origin at the bottom-left, y up), "frames" and "hold" positive
// integers, "key" a name as keyName() spells it. "cancel": { "finger": 1 } takes a finger
// away as "up" lifts it. Each action holds exactly one of the action fields.
//
// Aiming at objects: a "tap" position, or a drag's "from", may be the path of a scene
// object instead ("/Root/Child", as the scene files write object references). At the
// action's first frame the TargetResolver given with setTargetResolver turns it into a
// point: the centre of a UI element's screen rectangle, or the screen point of another
// object's position through the main camera. A drag then moves from that point to "to". A
// path that is missing, inactive or not on screen at that frame logs an error naming the
// file, the action's index and the path, and the action does nothing.
//
// Playback: poll() applies, in frame order, every action up to the polled frame not yet
// applied, so polls are expected with increasing frames (one per frame for an exact
// replay; app events of skipped frames arrive with the next poll). Polling a frame lower
// than the previous one, or adding actions, replays from the start. Within one frame,
// releases (up, cancel, key release) apply before presses and moves, so back-to-back
// gestures on one finger chain up whatever order they were written in.
//
// Forgiving at play time: a move, up or cancel of a finger that is not down is ignored,
// a down of a finger already down moves it, and fingers or app events beyond the
// capacity of RawInput are dropped.
class ScriptedInput final : public InputSource {
public:
    // Limits that keep frame arithmetic and the expanded timeline small.
    static constexpr long kMaxFrame = 1'000'000'000;
    static constexpr long kMaxDragFrames = 3600;

    // Builders throw std::invalid_argument for a frame outside [0, kMaxFrame], a negative
    // finger, a duration below 1 or a key outside the enum.
    ScriptedInput& down(long frame, int finger, glm::vec2 position);
    ScriptedInput& move(long frame, int finger, glm::vec2 position);
    ScriptedInput& up(long frame, int finger);
    ScriptedInput& cancel(long frame, int finger);
    // Finger 0 down at `frame`, up at frame + 1.
    ScriptedInput& tap(long frame, glm::vec2 position);
    // The same at the point `path` resolves to at `frame`; throws std::invalid_argument for
    // an empty path.
    ScriptedInput& tapObject(long frame, std::string path);
    // Down at `frame` at `from`, moving in a straight line to reach `to` at frame + frames,
    // up the frame after; `frames` is at most kMaxDragFrames.
    ScriptedInput& drag(long frame, int finger, glm::vec2 from, glm::vec2 to, long frames);
    // The same from the point `fromPath` resolves to at `frame`.
    ScriptedInput& dragFromObject(long frame, int finger, std::string fromPath, glm::vec2 to,
                                  long frames);
    // Held from `frame` for `holdFrames` frames.
    ScriptedInput& press(long frame, Key key, long holdFrames = 1);
    ScriptedInput& appEvent(long frame, AppEvent event);

    // Add the file's actions to the timeline. Throw ScriptError, leaving the timeline as
    // it was, for an unreadable file or a broken script; `name` is the file name used in
    // the messages.
    void loadFile(const std::filesystem::path& path);
    void loadText(std::string_view text, std::string_view name);

    // The last frame at which an action changes something (a tap's release counts), or
    // -1 for an empty timeline: a headless run is over after it.
    long lastFrame() const { return lastFrame_; }

    // Turns the paths of aimed actions into points; not owned, may be null (aimed actions
    // then log an error and do nothing). Set it before the first poll.
    void setTargetResolver(TargetResolver* resolver) { resolver_ = resolver; }

    void poll(long frame, RawInput& out) override;

private:
    // Declared in the order actions of one frame apply.
    enum class Op : std::uint8_t { Release, Cancel, KeyRelease, Press, KeyPress, Move, App };

    struct Step {
        long frame = 0;
        Op op = Op::Press;
        std::uint32_t order = 0;  // keeps the order of addition among equals
        int finger = 0;
        glm::vec2 position{0.0f};
        Key key = Key::Escape;
        AppEvent event = AppEvent::Paused;
        // Aimed steps: index into targets_; a move goes from the target's point towards `to`,
        // `t` of the way.
        int target = -1;
        glm::vec2 to{0.0f};
        float t = 1.0f;
    };

    // An object an action aims at, resolved once per replay at the action's first frame.
    struct Target {
        enum class State : std::uint8_t { Unresolved, Hit, Missed };
        std::string path;
        std::string source;      // the script's name when the action was added
        std::size_t action = 0;  // index of the action, for messages
        State state = State::Unresolved;
        glm::vec2 point{0.0f};
    };

    void add(Step step);
    void append(const ScriptedInput& other);
    void rewind();
    void apply(const Step& step);
    int addTarget(std::string path);
    // Resolves `target` if it has not been yet this replay; whether it has a point.
    bool aim(Target& target);

    std::vector<Step> steps_;
    std::vector<Target> targets_;
    TargetResolver* resolver_ = nullptr;
    // Names the script in messages: the file's name for the actions it loads.
    std::string source_ = "input script";
    // Index the next builder call's action gets; a file's actions keep their own.
    std::size_t nextAction_ = 0;
    std::uint32_t nextOrder_ = 0;
    bool sorted_ = true;
    long lastFrame_ = -1;
    std::size_t cursor_ = 0;
    long lastPolled_ = -1;
    RawInput state_;
    // Overlapping presses of one key keep it held until the last one ends.
    std::array<std::uint32_t, kKeyCount> keyPresses_{};
};

}  // namespace engine::input
