/*
 * Turns a parsed controller file into a definition in which names have become indices, checking
 * types, ranges and references on the way. readAnimationController creates the asset and passes it
 * through the parameters, states and transitions in that order, because a transition looks up both
 * of the others by name. A Reader goes along to check values and to throw a DataError with the
 * file and the field's path. Parameters, states, tracks, conditions and transitions are appended
 * only after their checks have passed, so a failed entry leaves no half-filled element behind.
 */
#include "engine/anim/AnimationControllerReader.h"

#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/DataErrorCollector.h"

namespace engine {

namespace {

// The typed accessors return a value in its C++ type or fail with the field path passed in by the
// caller, who alone knows where in the file the value sits.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Being noreturn lets functions that return a value, such as readUpdateMode, end in a call to
    // this without a return statement after it.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw DataError(file_, "", field, problem);
    }

    // An explicit null counts as absent, so "exitTime": null gives the same result as leaving the
    // key out.
    const DataValue* optionalMember(const DataValue& object, std::string_view key) const {
        const DataValue* value = findMember(object, key);
        return value && !value->IsNull() ? value : nullptr;
    }

    // `key` is what is looked up in the object; `field` is the full path and serves only the error
    // message.
    const DataValue& member(const DataValue& object, std::string_view key,
                            const std::string& field) const {
        const DataValue* value = optionalMember(object, key);
        if (!value)
            fail(field, "is missing");
        return *value;
    }

    std::string string(const DataValue& value, const std::string& field) const {
        if (!value.IsString())
            fail(field, "expected a string, got " + describeData(value));
        return std::string(dataString(value));
    }

    double number(const DataValue& value, const std::string& field) const {
        if (!value.IsNumber())
            fail(field, "expected a number, got " + describeData(value));
        return value.GetDouble();
    }

    float nonNegative(const DataValue& value, const std::string& field) const {
        const double n = number(value, field);
        // Written as a negated comparison so that NaN, which fails every ordering test, is refused
        // along with negative numbers; isfinite then refuses infinity.
        if (!(n >= 0.0) || !std::isfinite(n))
            fail(field, "must be a finite number of at least 0");
        return static_cast<float>(n);
    }

    bool boolean(const DataValue& value, const std::string& field) const {
        if (!value.IsBool())
            fail(field, "expected true or false, got " + describeData(value));
        return value.GetBool();
    }

    // Returns its own argument, so it can wrap a lookup or be called just for the check, with the
    // result dropped.
    const DataValue& list(const DataValue& value, const std::string& field) const {
        if (!value.IsArray())
            fail(field, "expected a list, got " + describeData(value));
        return value;
    }

private:
    // Held by reference: the string given to the constructor must outlive the Reader.
    const std::string& file_;
};

// Builds the path of a list element: "states" and 1 give "states[1]".
std::string at(const std::string& list, rapidjson::SizeType index) {
    return list + "[" + std::to_string(index) + "]";
}

// FromController is refused here like an unknown name: it defers to the file's mode, so the file
// itself has to settle on a real clock.
AnimationUpdateMode readUpdateMode(const Reader& r, const DataValue& data) {
    const DataValue* value = r.optionalMember(data, "updateMode");
    if (!value)
        return AnimationUpdateMode::GameTime;
    const std::string name = r.string(*value, "updateMode");
    if (name == "GameTime")
        return AnimationUpdateMode::GameTime;
    if (name == "RealTime")
        return AnimationUpdateMode::RealTime;
    r.fail("updateMode", "unknown mode \"" + name + "\" (expected GameTime or RealTime)");
}

void readParameters(const Reader& r, const DataValue& data, AnimationControllerAsset& asset) {
    const DataValue* list = r.optionalMember(data, "parameters");
    if (!list)
        return;
    r.list(*list, "parameters");
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const DataValue& entry = (*list)[i];
        const std::string field = at("parameters", i);
        // Each entry is its own step, so a pass that collects errors can report a broken parameter
        // and still read the next one.
        readStep([&] {
            if (!entry.IsObject())
                r.fail(field, "expected an object, got " + describeData(entry));
            AnimationParameterDef def;
            def.name = r.string(r.member(entry, "name", field + ".name"), field + ".name");
            if (def.name.empty())
                r.fail(field + ".name", "must not be empty");
            // The asset holds just the parameters read so far, so the later of two equal names is
            // the one reported.
            if (asset.findParameter(def.name) >= 0)
                r.fail(field + ".name", "parameter \"" + def.name + "\" is declared twice");
            const std::string type =
                r.string(r.member(entry, "type", field + ".type"), field + ".type");
            const DataValue* initial = r.optionalMember(entry, "default");
            const std::string defaultField = field + ".default";
            if (type == "bool") {
                def.type = AnimationParameterType::Bool;
                // A missing default short-circuits to false; a present one must be a real boolean,
                // so 0 or 1 fails.
                def.initial.b = initial && r.boolean(*initial, defaultField);
            } else if (type == "int") {
                def.type = AnimationParameterType::Integer;
                if (initial) {
                    // IsInt refuses fractions and values outside the int range: 1.5 and 3000000000
                    // both fail here, before GetInt would be used on them.
                    if (!initial->IsInt())
                        r.fail(defaultField,
                               "expected a whole number, got " + describeData(*initial));
                    def.initial.i = initial->GetInt();
                }
            } else if (type == "float") {
                def.type = AnimationParameterType::Float;
                def.initial.f =
                    initial ? static_cast<float>(r.number(*initial, defaultField)) : 0.0f;
            } else if (type == "trigger") {
                def.type = AnimationParameterType::Trigger;
                // A "default" key fails even when it is false; only null passes, because
                // optionalMember treats it as absent.
                if (initial)
                    r.fail(defaultField, "a trigger starts unset and takes no default");
            } else {
                r.fail(field + ".type",
                       "unknown type \"" + type + "\" (expected bool, int, float or trigger)");
            }
            asset.parameters.push_back(std::move(def));
        });
    }
}

// Reads a key's value into a vec4 whatever the kind's component count. A bare number or bool is
// copied to all four components, so true becomes (1, 1, 1, 1). A list fills from the front and
// leaves the rest 0, so [0, -100, 0] for three components becomes (0, -100, 0, 0).
glm::vec4 readKeyValue(const Reader& r, const DataValue& value, int components,
                       const std::string& field) {
    glm::vec4 v(0.0f);
    if (components == 1 && value.IsBool())
        return glm::vec4(value.GetBool() ? 1.0f : 0.0f);
    if (components == 1 && value.IsNumber())
        return glm::vec4(static_cast<float>(value.GetDouble()));
    // The length must match exactly. A one-component kind reaches this with a list too, so [5] is
    // accepted there and gives (5, 0, 0, 0). The array test comes first because Size() is valid
    // only on an array.
    if (!value.IsArray() || value.Size() != static_cast<rapidjson::SizeType>(components))
        r.fail(field, "expected a list of " + std::to_string(components) + " numbers, got " +
                          describeData(value));
    for (int c = 0; c < components; ++c)
        v[c] =
            static_cast<float>(r.number(value[static_cast<rapidjson::SizeType>(c)], at(field, c)));
    return v;
}

// The kind is resolved before the rest because its slot decides both the default interpolation and
// how many components each key must have. An absent path stays empty.
AnimationTrack readTrack(const Reader& r, const DataValue& entry, const std::string& field) {
    if (!entry.IsObject())
        r.fail(field, "expected an object, got " + describeData(entry));
    AnimationTrack track;
    if (const DataValue* path = r.optionalMember(entry, "path"))
        track.path = r.string(*path, field + ".path");
    track.kindName = r.string(r.member(entry, "kind", field + ".kind"), field + ".kind");
    const TrackKinds& kinds = TrackKinds::instance();
    track.kindSlot = kinds.slot(track.kindName);
    if (track.kindSlot < 0)
        r.fail(field + ".kind",
               "unknown track kind \"" + track.kindName + "\" (known: " + kinds.knownNames() + ")");
    // The kind supplies the interpolation first; an "interpolation" member, if there is one, then
    // replaces it.
    track.interpolation = kinds.defaultInterpolation(track.kindSlot);
    if (const DataValue* mode = r.optionalMember(entry, "interpolation")) {
        const std::string name = r.string(*mode, field + ".interpolation");
        if (name == "linear")
            track.interpolation = KeyInterpolation::Linear;
        else if (name == "smooth")
            track.interpolation = KeyInterpolation::Smooth;
        else if (name == "step")
            track.interpolation = KeyInterpolation::Step;
        else
            r.fail(field + ".interpolation",
                   "unknown interpolation \"" + name + "\" (expected linear, smooth or step)");
    }
    const std::string keysField = field + ".keys";
    const DataValue& keys = r.list(r.member(entry, "keys", keysField), keysField);
    if (keys.Empty())
        r.fail(keysField, "a track needs at least one key");
    for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
        const std::string keyField = at(keysField, k);
        if (!keys[k].IsObject())
            r.fail(keyField, "expected an object, got " + describeData(keys[k]));
        TrackKey key;
        key.time = r.nonNegative(r.member(keys[k], "time", keyField + ".time"), keyField + ".time");
        // Times may repeat but not go back: 0, 0.25, 0.25 passes, while 0.25 followed by 0.2
        // fails. The first key has nothing to be compared with and may start later than 0.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            r.fail(keyField + ".time", "keys must be in time order");
        key.value = readKeyValue(r, r.member(keys[k], "value", keyField + ".value"),
                                 kinds.componentCount(track.kindSlot), keyField + ".value");
        track.keys.push_back(key);
    }
    return track;
}

// Appends the states, and puts the tracks of all of them into one shared list, where each state
// owns a contiguous range.
void readStates(const Reader& r, const DataValue& data, AnimationControllerAsset& asset) {
    const DataValue& list = r.list(r.member(data, "states", "states"), "states");
    if (list.Empty())
        r.fail("states", "a controller needs at least one state");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const DataValue& entry = list[i];
        const std::string field = at("states", i);
        readStep([&] {
            if (!entry.IsObject())
                r.fail(field, "expected an object, got " + describeData(entry));
            AnimationStateDef state;
            state.name = r.string(r.member(entry, "name", field + ".name"), field + ".name");
            // "any" is reserved: readTransitions takes it in "from" as the any-state marker, so a
            // state of that name could not be addressed there.
            if (state.name.empty() || state.name == "any")
                r.fail(field + ".name", "\"" + state.name + "\" cannot name a state");
            if (asset.findState(state.name) >= 0)
                r.fail(field + ".name", "state \"" + state.name + "\" is declared twice");
            if (const DataValue* length = r.optionalMember(entry, "length"))
                state.length = r.nonNegative(*length, field + ".length");
            if (const DataValue* loop = r.optionalMember(entry, "loop"))
                state.loop = r.boolean(*loop, field + ".loop");
            // Taken before this state's tracks are appended. If the first state has 2 tracks and
            // the second has 3, the second gets firstTrack 2 and trackCount 3.
            state.firstTrack = static_cast<int>(asset.tracks.size());
            if (const DataValue* tracks = r.optionalMember(entry, "tracks")) {
                r.list(*tracks, field + ".tracks");
                for (rapidjson::SizeType t = 0; t < tracks->Size(); ++t) {
                    // Tracks are steps inside the state's step, so when errors are being collected
                    // a bad track does not discard the state or its other tracks.
                    readStep([&] {
                        asset.tracks.push_back(
                            readTrack(r, (*tracks)[t], at(field + ".tracks", t)));
                    });
                }
            }
            // Counted from what was really appended, not from the length of the file's list, so
            // the range stays correct when a broken track was passed over.
            state.trackCount = static_cast<int>(asset.tracks.size()) - state.firstTrack;
            asset.states.push_back(std::move(state));
        });
    }
    // Resolved after the loop so that it can name a state anywhere in the list. Without it the
    // index keeps its initial 0, the first state.
    if (const DataValue* initial = r.optionalMember(data, "defaultState")) {
        const std::string name = r.string(*initial, "defaultState");
        asset.defaultState = asset.findState(name);
        if (asset.defaultState < 0)
            r.fail("defaultState", "no state is named \"" + name + "\"");
    }
}

// The type of the named parameter, not the entry, decides which members are read, so the
// parameters must already be in the asset.
AnimationCondition readCondition(const Reader& r, const DataValue& entry,
                                 const AnimationControllerAsset& asset, const std::string& field) {
    if (!entry.IsObject())
        r.fail(field, "expected an object, got " + describeData(entry));
    const std::string name =
        r.string(r.member(entry, "parameter", field + ".parameter"), field + ".parameter");
    AnimationCondition condition;
    condition.parameter = asset.findParameter(name);
    if (condition.parameter < 0)
        r.fail(field + ".parameter", "no parameter is named \"" + name + "\"");
    switch (asset.parameters[static_cast<std::size_t>(condition.parameter)].type) {
        case AnimationParameterType::Bool:
            // "is" is required for a bool, with no default to true.
            condition.op = r.boolean(r.member(entry, "is", field + ".is"), field + ".is")
                               ? ConditionOp::IsTrue
                               : ConditionOp::IsFalse;
            return condition;
        case AnimationParameterType::Trigger:
            // Naming the trigger is the whole condition; no comparison member is read.
            condition.op = ConditionOp::TriggerSet;
            return condition;
        case AnimationParameterType::Integer:
        case AnimationParameterType::Float:
            break;
    }
    static constexpr std::pair<std::string_view, ConditionOp> kComparisons[] = {
        {"greater", ConditionOp::Greater},
        {"less", ConditionOp::Less},
        {"equals", ConditionOp::Equals},
        {"notEquals", ConditionOp::NotEquals},
    };
    // Counts the comparisons present, since one condition holds one operator and threshold. Both
    // "greater": 1 and "less": 5 in an entry give 2 and fail; a range needs two conditions, which
    // must both hold anyway.
    int found = 0;
    for (const auto& [key, op] : kComparisons) {
        if (const DataValue* value = r.optionalMember(entry, key)) {
            condition.op = op;
            condition.threshold = r.number(*value, field + "." + std::string(key));
            ++found;
        }
    }
    if (found != 1)
        r.fail(field, "a number parameter needs exactly one of greater, less, equals, notEquals");
    return condition;
}

// Needs the complete state and parameter lists, as the names are turned into indices on the spot.
// Each transition is stored once and also listed by index under its source.
void readTransitions(const Reader& r, const DataValue& data, AnimationControllerAsset& asset) {
    const DataValue* list = r.optionalMember(data, "transitions");
    if (!list)
        return;
    r.list(*list, "transitions");
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const DataValue& entry = (*list)[i];
        const std::string field = at("transitions", i);
        readStep([&] {
            if (!entry.IsObject())
                r.fail(field, "expected an object, got " + describeData(entry));
            AnimationTransitionDef transition;
            const std::string from =
                r.string(r.member(entry, "from", field + ".from"), field + ".from");
            // For "any" the field keeps its initial kAnyState, which selects the list the index
            // goes to below.
            if (from != "any") {
                transition.from = asset.findState(from);
                if (transition.from < 0)
                    r.fail(field + ".from", "no state is named \"" + from + "\"");
            }
            const std::string to = r.string(r.member(entry, "to", field + ".to"), field + ".to");
            // "any" is not special as a target: no state can have that name, so the lookup fails.
            transition.to = asset.findState(to);
            if (transition.to < 0)
                r.fail(field + ".to", "no state is named \"" + to + "\"");
            if (const DataValue* duration = r.optionalMember(entry, "duration"))
                transition.duration = r.nonNegative(*duration, field + ".duration");
            // An exit time of 0 still counts as set, because the optional then holds a value; it
            // is enough to make a transition without conditions valid.
            if (const DataValue* exitTime = r.optionalMember(entry, "exitTime"))
                transition.exitTime = r.nonNegative(*exitTime, field + ".exitTime");
            if (const DataValue* self = r.optionalMember(entry, "canTransitionToSelf"))
                transition.canTransitionToSelf = r.boolean(*self, field + ".canTransitionToSelf");
            if (const DataValue* conditions = r.optionalMember(entry, "conditions")) {
                r.list(*conditions, field + ".conditions");
                for (rapidjson::SizeType c = 0; c < conditions->Size(); ++c) {
                    readStep([&] {
                        transition.conditions.push_back(readCondition(
                            r, (*conditions)[c], asset, at(field + ".conditions", c)));
                    });
                }
            }
            // Without either it would fire on every frame.
            if (transition.conditions.empty() && !transition.exitTime)
                r.fail(field, "a transition needs conditions or an exit time");
            // The position the transition gets from the push_back below, so nothing may be
            // appended to the list in between. Indices are added in file order, which is the order
            // the state machine tries them in.
            const int index = static_cast<int>(asset.transitions.size());
            if (transition.from == AnimationTransitionDef::kAnyState)
                asset.anyStateTransitions.push_back(index);
            else
                asset.states[static_cast<std::size_t>(transition.from)].transitions.push_back(
                    index);
            asset.transitions.push_back(std::move(transition));
        });
    }
}

}  // namespace

std::shared_ptr<AnimationControllerAsset> readAnimationController(const DataValue& data,
                                                                  const std::string& fileLabel) {
    const Reader r(fileLabel);
    // Outside any readStep, so this failure ends the read: the steps below look up members and
    // need an object.
    if (!data.IsObject())
        r.fail("", "expected an object, got " + describeData(data));
    auto asset = std::make_shared<AnimationControllerAsset>();
    // A check that lists every error (DataErrorCollector) goes on past a broken part.
    readStep([&] { asset->updateMode = readUpdateMode(r, data); });
    readStep([&] { readParameters(r, data, *asset); });
    readStep([&] { readStates(r, data, *asset); });
    // Must stay last: it resolves names against the parameters and states and appends to the
    // states' own transition lists.
    readStep([&] { readTransitions(r, data, *asset); });
    return asset;
}

}  // namespace engine
