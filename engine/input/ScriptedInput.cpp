/*
 * Expands input actions, given in code or as JSON, into a flat list of small steps and plays them
 * back as per-frame snapshots. JSON text passes through a parser that checks one action at a time
 * and calls the same builder methods that code can call. The first poll after steps were added
 * sorts them and starts over; a poll then moves a cursor over the steps that are due, applies them
 * to a running state and copies that state out. Steps aimed at a scene object share a target
 * entry, whose point is looked up during playback, not while loading.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::input {

namespace {

using nlohmann::json;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The upper limit also bounds the sums the builders form. The largest is a press at kMaxFrame held
// for kMaxFrame frames, released at 2,000,000,000, which still fits a 32-bit long.
void checkFrame(const char* action, long frame) {
    if (frame < 0 || frame > ScriptedInput::kMaxFrame) {
        throw std::invalid_argument(std::string(action) + ": frame " + std::to_string(frame) +
                                    " outside [0, " + std::to_string(ScriptedInput::kMaxFrame) +
                                    "]");
    }
}

void checkFinger(const char* action, int finger) {
    if (finger < 0) {
        throw std::invalid_argument(std::string(action) + ": finger " + std::to_string(finger) +
                                    " is negative");
    }
}

// A duration of at least 1 puts the end of an action on a later frame than its start. That matters
// because releases sort before presses within a frame, so a zero-length press would be released
// before it began.
void checkDuration(const char* action, const char* what, long value, long max) {
    if (value < 1 || value > max) {
        throw std::invalid_argument(std::string(action) + ": " + what + " " +
                                    std::to_string(value) + " outside [1, " + std::to_string(max) +
                                    "]");
    }
}

// Reads one entry of "actions"; every complaint names the action's index and the field.
class ActionParser {
public:
    // Keeps only a view of the source name, so the string behind it must outlive the parser.
    // loadText holds that string for the whole loop.
    ActionParser(std::string_view source, std::size_t index) : source_(source), index_(index) {}

    // Makes exactly one builder call on `into` for a valid action. loadText relies on this to keep
    // the builder's own action count equal to the index in the file.
    void parse(const json& action, ScriptedInput& into) const {
        if (!action.is_object()) {
            fail("must be an object");
        }
        // The action's name is settled before the frame is read, so an unknown action is reported
        // ahead of a missing or bad "frame".
        const std::string name = actionName(action);
        const long frame = integer(member(action, "frame"), "frame", 0, ScriptedInput::kMaxFrame);
        const json& value = action.at(name);
        try {
            // Only the builders' std::invalid_argument is caught and given the file and index
            // prefix. A ScriptError from fail() is a std::runtime_error, so it passes through and
            // is not prefixed twice.
            build(name, frame, action, value, into);
        } catch (const std::invalid_argument& error) {
            fail(error.what());
        }
    }

private:
    // A name added here also needs a branch in build(), whose last else treats whatever is left as
    // "app", and a place in the message for a missing action.
    static constexpr const char* kActions[] = {"tap", "drag",   "down", "move",
                                               "up",  "cancel", "key",  "app"};

    // Being noreturn lets callers go on as if the check had passed: member() dereferences its
    // iterator right after, and appEvent() ends on this call without a return.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(std::string(source_) + ": action " + std::to_string(index_) + ": " +
                          what);
    }

    // Finds the one field that names the action by ruling out the others. With "frame": 60, "key":
    // "P", "hold": 5 it skips "frame" and "hold" and returns "key". A missing "frame" is not
    // noticed here but by member() in parse().
    std::string actionName(const json& action) const {
        std::string found;
        for (const auto& [field, value] : action.items()) {
            if (field == "frame" || field == "hold") {
                continue;
            }
            if (std::find(std::begin(kActions), std::end(kActions), field) == std::end(kActions)) {
                fail("unknown action " + inQuotes(field));
            }
            if (!found.empty()) {
                fail("more than one action (" + inQuotes(found) + " and " + inQuotes(field) + ")");
            }
            found = field;
        }
        if (found.empty()) {
            fail("no action (expected one of tap, drag, down, move, up, cancel, key, app)");
        }
        // Checked after the loop because the action's name may come after "hold" in the iteration.
        if (found != "key" && action.contains("hold")) {
            fail("\"hold\" only goes with \"key\"");
        }
        return found;
    }

    // `name` has already passed actionName(), so it is one of kActions. Values are fully read and
    // checked before the builder is called.
    void build(const std::string& name, long frame, const json& action, const json& value,
               ScriptedInput& into) const {
        if (name == "tap") {
            if (value.is_string()) {
                into.tapObject(frame, objectPath(value, "tap"));
            } else {
                into.tap(frame, position(value, "tap", true));
            }
        } else if (name == "drag") {
            // One read per statement so the first bad field in reading order is the one named.
            const json& drag = fields(value, "drag", {"finger", "from", "to", "frames"});
            const int id = finger(drag);
            // The start is either a point or an object's path. objectPath() rejects an empty
            // string, so an empty fromPath can only mean that a point was given, and the later
            // tests rely on that.
            const json& fromValue = member(drag, "from");
            const std::string fromPath =
                fromValue.is_string() ? objectPath(fromValue, "from") : std::string();
            // With a path, `from` is just a filler that is not passed on; the real start is known
            // only once the target is resolved during playback.
            const glm::vec2 from =
                fromPath.empty() ? position(fromValue, "from", true) : glm::vec2();
            const glm::vec2 to = position(member(drag, "to"), "to");
            const long frames =
                integer(member(drag, "frames"), "frames", 1, ScriptedInput::kMaxDragFrames);
            if (fromPath.empty()) {
                into.drag(frame, id, from, to, frames);
            } else {
                into.dragFromObject(frame, id, fromPath, to, frames);
            }
        } else if (name == "down" || name == "move") {
            const json& touch = fields(value, name, {"finger", "pos"});
            const int id = finger(touch);
            const glm::vec2 pos = position(member(touch, "pos"), "pos");
            name == "down" ? into.down(frame, id, pos) : into.move(frame, id, pos);
        } else if (name == "up" || name == "cancel") {
            const json& touch = fields(value, name, {"finger"});
            name == "up" ? into.up(frame, finger(touch)) : into.cancel(frame, finger(touch));
        } else if (name == "key") {
            // Without "hold" the key is held for one frame, the same default as press() has.
            const long hold = action.contains("hold")
                                  ? integer(action.at("hold"), "hold", 1, ScriptedInput::kMaxFrame)
                                  : 1;
            into.press(frame, key(value), hold);
        } else {
            into.appEvent(frame, appEvent(value));
        }
    }

    // Returns a reference into the parsed document, so the result is valid only while loadText's
    // root is alive.
    const json& member(const json& object, const char* field) const {
        const auto it = object.find(field);
        if (it == object.end()) {
            fail(inQuotes(field) + " is missing");
        }
        return *it;
    }

    // Rejects fields that are not in `allowed`, so a misspelt optional or extra field does not
    // pass silently. Absent fields are left to member(). The value itself is returned so that the
    // check and the binding fit in one statement.
    const json& fields(const json& value, std::string_view field,
                       std::initializer_list<std::string_view> allowed) const {
        if (!value.is_object()) {
            fail(inQuotes(field) + " must be an object");
        }
        for (const auto& [name, unused] : value.items()) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                fail(inQuotes(field) + ": unknown field " + inQuotes(name));
            }
        }
        return value;
    }

    // Accepts only JSON integers, so 5.0 is refused although it is a whole number. `min` also
    // picks the wording and is expected to be 0 or 1.
    long integer(const json& value, const char* field, long min, long max) const {
        const std::string kind = min == 0 ? "a non-negative integer" : "a positive integer";
        if (!value.is_number_integer()) {
            fail(inQuotes(field) + " must be " + kind);
        }
        // Large positive numbers only fit the unsigned form.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
            fail(inQuotes(field) + " must be at most " + std::to_string(max));
        }
        // The unsigned check above has to come first: 18446744073709551615 would turn into -1 here
        // and be reported as negative instead of too large.
        const std::int64_t number = value.get<std::int64_t>();
        if (number < min) {
            fail(inQuotes(field) + " must be " + kind);
        }
        if (number > max) {
            fail(inQuotes(field) + " must be at most " + std::to_string(max));
        }
        return static_cast<long>(number);
    }

    // The INT_MAX limit makes the narrowing to int exact.
    int finger(const json& object) const {
        return static_cast<int>(integer(member(object, "finger"), "finger", 0, INT_MAX));
    }

    // `orPath`: the field also takes an object's path, which the message then mentions.
    glm::vec2 position(const json& value, const char* field, bool orPath = false) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number()) {
            fail(inQuotes(field) + " must be [x, y], two numbers" +
                 (orPath ? ", or an object's path such as \"/UI/MainMenu/Play\"" : ""));
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    // Callers check that the value is a string before calling. "" and "/" get the first message
    // because they name nothing; "/UI//Play" and "/UI/" get the second because one name between or
    // after slashes is empty.
    std::string objectPath(const json& value, const char* field) const {
        std::string path = value.get<std::string>();
        if (path.empty() || path.find_first_not_of('/') == std::string::npos) {
            fail(inQuotes(field) + ": an object's path must name an object, not be " +
                 inQuotes(path));
        }
        if (path.find("//") != std::string::npos || path.back() == '/') {
            fail(inQuotes(field) + ": " + inQuotes(path) + " has an empty object name");
        }
        return path;
    }

    // The match is exact, so "P" is a key and "p" is an unknown name.
    Key key(const json& value) const {
        if (!value.is_string()) {
            fail("\"key\" must be a key name string");
        }
        const auto key = keyFromName(value.get<std::string>());
        if (!key) {
            fail("\"key\": unknown key name " + inQuotes(value.get<std::string>()));
        }
        return *key;
    }

    // Script names are spelt differently from the enumerators, so a new event needs a row in this
    // table and a word in the message below.
    AppEvent appEvent(const json& value) const {
        static constexpr std::pair<std::string_view, AppEvent> kNames[] = {
            {"pause", AppEvent::Paused},
            {"resume", AppEvent::Resumed},
            {"focus-lost", AppEvent::FocusLost},
            {"focus-gained", AppEvent::FocusGained},
            {"quit", AppEvent::Quit},
        };
        if (!value.is_string()) {
            fail("\"app\" must be an app event name string");
        }
        const std::string text = value.get<std::string>();
        for (const auto& [name, event] : kNames) {
            if (name == text) {
                return event;
            }
        }
        fail("\"app\": unknown app event " + inQuotes(text) +
             " (expected pause, resume, focus-lost, focus-gained, quit)");
    }

    std::string_view source_;
    std::size_t index_;
};

}  // namespace

ScriptedInput& ScriptedInput::down(long frame, int finger, glm::vec2 position) {
    ++nextAction_;
    checkFrame("down", frame);
    checkFinger("down", finger);
    add(Step{.frame = frame, .op = Op::Press, .finger = finger, .position = position});
    return *this;
}

ScriptedInput& ScriptedInput::move(long frame, int finger, glm::vec2 position) {
    ++nextAction_;
    checkFrame("move", frame);
    checkFinger("move", finger);
    add(Step{.frame = frame, .op = Op::Move, .finger = finger, .position = position});
    return *this;
}

ScriptedInput& ScriptedInput::up(long frame, int finger) {
    ++nextAction_;
    checkFrame("up", frame);
    checkFinger("up", finger);
    add(Step{.frame = frame, .op = Op::Release, .finger = finger});
    return *this;
}

ScriptedInput& ScriptedInput::cancel(long frame, int finger) {
    ++nextAction_;
    checkFrame("cancel", frame);
    checkFinger("cancel", finger);
    add(Step{.frame = frame, .op = Op::Cancel, .finger = finger});
    return *this;
}

// With frame 10 the finger is in the snapshot of frame 10 and gone in that of frame 11. A poll
// that jumps from 9 to 11 applies both steps at once and shows no finger.
ScriptedInput& ScriptedInput::tap(long frame, glm::vec2 position) {
    ++nextAction_;
    checkFrame("tap", frame);
    add(Step{.frame = frame, .op = Op::Press, .finger = 0, .position = position});
    add(Step{.frame = frame + 1, .op = Op::Release, .finger = 0});
    return *this;
}

ScriptedInput& ScriptedInput::tapObject(long frame, std::string path) {
    checkFrame("tap", frame);
    // addTarget also counts the action, so nextAction_ is not advanced here as it is in tap().
    // Both steps carry the target, which makes them succeed or be skipped together.
    const int target = addTarget(std::move(path));
    add(Step{.frame = frame, .op = Op::Press, .finger = 0, .target = target});
    add(Step{.frame = frame + 1, .op = Op::Release, .finger = 0, .target = target});
    return *this;
}

ScriptedInput& ScriptedInput::drag(long frame, int finger, glm::vec2 from, glm::vec2 to,
                                   long frames) {
    ++nextAction_;
    checkFrame("drag", frame);
    checkFinger("drag", finger);
    checkDuration("drag", "frames", frames, kMaxDragFrames);
    // One press, `frames` moves and one release.
    steps_.reserve(steps_.size() + static_cast<std::size_t>(frames) + 2);
    add(Step{.frame = frame, .op = Op::Press, .finger = finger, .position = from});
    // A drag at frame 20 from (100, 100) to (300, 100) over 15 frames presses at 20, moves at 21
    // to 35 and releases at 36. Its third move has t = 0.2 and lands on (140, 100).
    for (long step = 1; step <= frames; ++step) {
        // The last step lands exactly on `to`, free of rounding.
        const float t = static_cast<float>(step) / static_cast<float>(frames);
        const glm::vec2 position = step == frames ? to : from + (to - from) * t;
        add(Step{.frame = frame + step, .op = Op::Move, .finger = finger, .position = position});
    }
    add(Step{.frame = frame + frames + 1, .op = Op::Release, .finger = finger});
    return *this;
}

ScriptedInput& ScriptedInput::dragFromObject(long frame, int finger, std::string fromPath,
                                             glm::vec2 to, long frames) {
    checkFrame("drag", frame);
    checkFinger("drag", finger);
    checkDuration("drag", "frames", frames, kMaxDragFrames);
    const int target = addTarget(std::move(fromPath));
    steps_.reserve(steps_.size() + static_cast<std::size_t>(frames) + 2);
    add(Step{.frame = frame, .op = Op::Press, .finger = finger, .target = target});
    for (long step = 1; step <= frames; ++step) {
        // The start point is unknown while building, so a move stores its end and its fraction of
        // the way, and apply() interpolates. For the last step the division gives exactly 1, which
        // apply() uses to pick `to` itself.
        add(Step{.frame = frame + step,
                 .op = Op::Move,
                 .finger = finger,
                 .target = target,
                 .to = to,
                 .t = static_cast<float>(step) / static_cast<float>(frames)});
    }
    add(Step{.frame = frame + frames + 1, .op = Op::Release, .finger = finger, .target = target});
    return *this;
}

// Returns an index, not a pointer, because targets_ may reallocate as it grows. Targets are only
// ever appended, so an index stays valid.
int ScriptedInput::addTarget(std::string path) {
    if (path.empty()) {
        throw std::invalid_argument("the object path is empty");
    }
    // The source name is copied into the target, so messages still name the right script after
    // append() has merged it into another timeline.
    targets_.push_back(Target{.path = std::move(path), .source = source_, .action = nextAction_++});
    return static_cast<int>(targets_.size() - 1);
}

ScriptedInput& ScriptedInput::press(long frame, Key key, long holdFrames) {
    ++nextAction_;
    checkFrame("press", frame);
    checkDuration("press", "holdFrames", holdFrames, kMaxFrame);
    // The index is later used unchecked on keyPresses_ in apply(), so a key outside the enum has
    // to be stopped here.
    if (keyIndex(key) >= kKeyCount) {
        throw std::invalid_argument("press: key " + std::to_string(keyIndex(key)) +
                                    " is not a key");
    }
    add(Step{.frame = frame, .op = Op::KeyPress, .key = key});
    add(Step{.frame = frame + holdFrames, .op = Op::KeyRelease, .key = key});
    return *this;
}

ScriptedInput& ScriptedInput::appEvent(long frame, AppEvent event) {
    ++nextAction_;
    checkFrame("appEvent", frame);
    // Relies on Quit being the last enumerator and on the enum's unsigned type, which makes a
    // lower bound needless.
    if (event > AppEvent::Quit) {
        throw std::invalid_argument("appEvent: " + std::to_string(static_cast<int>(event)) +
                                    " is not an app event");
    }
    add(Step{.frame = frame, .op = Op::App, .event = event});
    return *this;
}

void ScriptedInput::loadFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Binary mode hands the bytes to the parser without line-ending conversion.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ScriptError(name + ": cannot open file");
    }
    std::string text;
    try {
        // Reading a directory throws from inside the stream library rather than failing.
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        throw ScriptError(name + ": cannot read file");
    }
    if (file.bad()) {
        throw ScriptError(name + ": cannot read file");
    }
    loadText(text, name);
}

// Validates from the outside in: JSON syntax, the root object, its fields, then the actions one by
// one. The first problem ends the load with an exception.
void ScriptedInput::loadText(std::string_view text, std::string_view name) {
    const std::string source(name);
    json root;
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments.
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& error) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
        std::string_view what = error.what();
        if (const auto tagEnd = what.find("] "); tagEnd != std::string_view::npos) {
            what.remove_prefix(tagEnd + 2);
        }
        throw ScriptError(source + ": invalid JSON: " + std::string(what));
    }
    if (!root.is_object()) {
        throw ScriptError(source + ": must be a JSON object with \"actions\"");
    }
    for (const auto& [field, unused] : root.items()) {
        if (field != "actions") {
            throw ScriptError(source + ": unknown field " + inQuotes(field));
        }
    }
    const auto actions = root.find("actions");
    if (actions == root.end()) {
        throw ScriptError(source + ": \"actions\" is missing");
    }
    if (!actions->is_array()) {
        throw ScriptError(source + ": \"actions\" must be an array");
    }
    // Parse into a scratch timeline so a broken file leaves this one untouched.
    ScriptedInput parsed;
    // Has to be set before parsing, since addTarget copies it into a target as the action is
    // built. The scratch timeline counts from 0, so action i of the file gets index i.
    parsed.source_ = source;
    for (std::size_t i = 0; i < actions->size(); ++i) {
        ActionParser(source, i).parse((*actions)[i], parsed);
    }
    // Reached only when all actions were accepted.
    append(parsed);
}

// The one place where steps enter the timeline. Clearing sorted_ makes the next poll sort and
// replay from the start, even in the middle of a run.
void ScriptedInput::add(Step step) {
    step.order = nextOrder_++;
    steps_.push_back(step);
    lastFrame_ = std::max(lastFrame_, step.frame);
    sorted_ = false;
}

// Merges the other timeline after this one. Its steps go through add() to get fresh order numbers,
// so on equal frame and operation they apply after the steps already here.
void ScriptedInput::append(const ScriptedInput& other) {
    // Aimed actions keep the other script's action indices and source name.
    const int targetOffset = static_cast<int>(targets_.size());
    targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
    // Later builder calls continue after the highest index used so far. After two calls and a file
    // of five actions, the next call gets index 5.
    nextAction_ = std::max(nextAction_, other.nextAction_);
    steps_.reserve(steps_.size() + other.steps_.size());
    for (Step step : other.steps_) {
        if (step.target >= 0) {
            // Moves the index past the targets that were here before: with three of them, the
            // other script's target 0 becomes 3. Steps without a target keep their -1.
            step.target += targetOffset;
        }
        add(step);
    }
}

// All playback state has to be reset together. If the key counts survived, a key still held at the
// rewind would start from 1, and its next press would not mark it as held in the cleared state.
void ScriptedInput::rewind() {
    cursor_ = 0;
    lastPolled_ = -1;
    state_.clear();
    keyPresses_.fill(0);
    // Forgetting the points makes a replay look the objects up again, as they may have moved, and
    // log a miss again.
    for (Target& target : targets_) {
        target.state = Target::State::Unresolved;
    }
}

// The first step of an action does the lookup, and its later moves and release reuse the answer. A
// drag therefore keeps its starting point even if the object moves, and a failed lookup is logged
// once per replay, not once per step.
bool ScriptedInput::aim(Target& target) {
    if (target.state != Target::State::Unresolved) {
        return target.state == Target::State::Hit;
    }
    // Assumed missed until a point is found, so the failing paths below need not set the state.
    target.state = Target::State::Missed;
    const std::string where =
        target.source + ": action " + std::to_string(target.action) + ": " + inQuotes(target.path);
    if (resolver_ == nullptr) {
        logError(where + " cannot be aimed at: this run resolves no object paths");
        return false;
    }
    const TargetPoint point = resolver_->resolve(target.path);
    switch (point.status) {
        case TargetPoint::Status::Found:
            target.state = Target::State::Hit;
            target.point = point.position;
            return true;
        case TargetPoint::Status::Missing:
            logError(where + " is missing: no object at that path in the loaded scenes");
            break;
        case TargetPoint::Status::Inactive:
            logError(where + " is inactive");
            break;
        case TargetPoint::Status::OffScreen:
            logError(where + " is not on the screen");
            break;
    }
    return false;
}

void ScriptedInput::poll(long frame, RawInput& out) {
    if (!sorted_) {
        // std::sort is not stable, so the order number decides between equal steps. Comparing the
        // operation before it is what lets a drag's release at frame 36 come ahead of a new press
        // at 36 that was added earlier.
        std::sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
            if (a.frame != b.frame) {
                return a.frame < b.frame;
            }
            if (a.op != b.op) {
                return a.op < b.op;
            }
            return a.order < b.order;
        });
        sorted_ = true;
        // The cursor pointed into the old order and would now skip or repeat steps.
        rewind();
    }
    // Polling the same frame again does not rewind. It applies nothing new, and the cancelled
    // fingers and app events reported the first time are gone.
    if (frame < lastPolled_) {
        rewind();
    }
    // Cancellations were reported by the previous poll; those fingers are gone now.
    state_.removeCancelledFingers();
    state_.clearAppEvents();
    // Fingers and keys stay in state_ between polls, so only changes need steps. The cursor passes
    // a step once per replay, and late steps are caught up here when frames were skipped.
    while (cursor_ < steps_.size() && steps_[cursor_].frame <= frame) {
        apply(steps_[cursor_++]);
    }
    lastPolled_ = frame;
    out = state_;
}

// Changes state_ by one step. Steps have to arrive in sorted order, since a move or release acts
// on whatever the earlier steps left behind.
void ScriptedInput::apply(const Step& step) {
    Target* target = step.target >= 0 ? &targets_[static_cast<std::size_t>(step.target)] : nullptr;
    // An aimed action whose target could not be resolved does nothing at all, so that its
    // release cannot lift a finger another action put down.
    if (target != nullptr && !aim(*target)) {
        return;
    }
    RawFinger* finger = state_.findFinger(step.finger);
    switch (step.op) {
        case Op::Press:
            state_.setFinger(step.finger, target != nullptr ? target->point : step.position);
            break;
        case Op::Move:
            // A cancelled finger keeps the position it had when it was taken away. Cancels sort
            // before moves, so a move in the same frame does not shift it either.
            if (finger != nullptr && !finger->cancelled) {
                // The last step lands exactly on `to`, free of rounding.
                finger->position = target == nullptr ? step.position
                                   : step.t >= 1.0f
                                       ? step.to
                                       : target->point + (step.to - target->point) * step.t;
            }
            break;
        case Op::Release:
            state_.removeFinger(step.finger);
            break;
        case Op::Cancel:
            if (finger != nullptr) {
                finger->cancelled = true;
            }
            break;
        case Op::KeyPress:
            // Counts the presses in progress and sets the key only on the first. P pressed at 10
            // for 5 frames and at 12 for 10 counts 1, 2, then 1 at frame 15 and 0 at 22, so it is
            // held through frame 21.
            if (keyPresses_[keyIndex(step.key)]++ == 0) {
                state_.setKey(step.key, true);
            }
            break;
        case Op::KeyRelease:
            // The first test keeps the unsigned count from wrapping below zero.
            if (keyPresses_[keyIndex(step.key)] > 0 && --keyPresses_[keyIndex(step.key)] == 0) {
                state_.setKey(step.key, false);
            }
            break;
        case Op::App:
            state_.addAppEvent(step.event);
            break;
    }
}

}  // namespace engine::input
