#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationTrack.h"
#include "engine/core/Asset.h"

namespace engine {

// Which clock a controller follows. Menus use RealTime so they still animate while the game
// is paused (time scale 0). On a controller component, FromController means "as the file
// says"; a file that says nothing means GameTime.
enum class AnimationUpdateMode { FromController, GameTime, RealTime };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<AnimationUpdateMode> {
    static constexpr std::array<std::pair<std::string_view, AnimationUpdateMode>, 3> entries{{
        {"FromController", AnimationUpdateMode::FromController},
        {"GameTime", AnimationUpdateMode::GameTime},
        {"RealTime", AnimationUpdateMode::RealTime},
    }};
};

enum class AnimationParameterType { Bool, Integer, Float, Trigger };

// The value of a parameter; only the member of its type is used (a trigger uses `b`: set).
struct AnimationParameterValue {
    bool b = false;
    int i = 0;
    float f = 0.0f;
};

struct AnimationParameterDef {
    std::string name;
    AnimationParameterType type = AnimationParameterType::Bool;
    AnimationParameterValue initial;
};

enum class ConditionOp { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, TriggerSet };

struct AnimationCondition {
    int parameter = -1;  // index into the parameters
    ConditionOp op = ConditionOp::IsTrue;
    double threshold = 0.0;  // compared exactly for equals / not equals, floats too
};

struct AnimationTransitionDef {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // a state index, or kAnyState
    int to = 0;
    float duration = 0.0f;             // seconds
    std::optional<float> exitTime;     // normalised time the source state must have reached
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimationCondition> conditions;  // all must hold
};

struct AnimationStateDef {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    int firstTrack = 0;  // the state's tracks in AnimationControllerAsset::tracks
    int trackCount = 0;
    std::vector<int> transitions;  // indices of the transitions leaving this state, in file order
};

// The loaded definition of a controller, shared by every controller component using it.
//
// File format (animations/NAME.anim.json; comments and trailing commas allowed):
//
//   { "updateMode": "RealTime",                  // or "GameTime" (default)
//     "parameters": [ { "name": "IsOpen", "type": "bool", "default": false },
//                     { "name": "TransitionIndex", "type": "int" },   // also "float", "trigger"
//                     ... ],
//     "defaultState": "CLOSED_0",                // default: the first state
//     "states": [ { "name": "OPENING_0", "length": 0.25, "loop": false,
//                   "tracks": [ { "path": "Panel", "kind": "localPosition",
//                                 "interpolation": "smooth",   // "linear" (default), "step"
//                                 "keys": [ { "time": 0, "value": [0, -100, 0] },
//                                           { "time": 0.25, "value": [0, 0, 0] } ] } ] },
//                 ... ],
//     "transitions": [ { "from": "CLOSED_0", "to": "OPENING_0",   // "from": "any" for any state
//                        "duration": 0.0, "exitTime": null, "canTransitionToSelf": false,
//                        "conditions": [ { "parameter": "IsOpen", "is": true },
//                                        { "parameter": "TransitionIndex", "equals": 0 },
//                                        { "parameter": "DIE" } ] } ] }   // a trigger: is set
//
// Int and float conditions take one of "greater", "less", "equals", "notEquals". A key's
// "value" is a number (or a bool) for one-component kinds, else a list of componentCount
// numbers. A transition needs conditions, an exit time, or both. Errors name the file and
// the field ("states[1].length").
class AnimationControllerAsset : public Asset {
public:
    static constexpr std::string_view kAssetKind = "anim";

    AnimationUpdateMode updateMode = AnimationUpdateMode::GameTime;
    std::vector<AnimationParameterDef> parameters;
    std::vector<AnimationStateDef> states;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationTransitionDef> transitions;
    std::vector<int> anyStateTransitions;  // indices, in file order
    int defaultState = 0;

    // -1 when there is none of that name.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
};

}  // namespace engine
