#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/anim/AnimationStateMachine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
template <typename T>
class TypeInfo;

// Plays a controller definition on its object: parameters drive transitions between states,
// and the current state's tracks move objects of this object's tree. Advances once per frame
// in the frame loop's animation step while active and enabled (a disabled controller stands
// still), on game time or real time per its update mode. See AnimationStateMachine.h for how
// time, transitions and triggers behave.
//
// Parameters are set by name; a name the definition does not declare with that type logs an
// error once and is ignored. Changing `controller` starts over in its default state.
//
// By default a controller that is disabled (or whose object is deactivated) carries on where it
// stood when it is enabled again. With `restartOnEnable` it starts over each time it is enabled
// instead: the default state from its start, the parameters at their initial values. Effects
// that are pooled and shown again (a chunk's reset, a rising damage number, a score badge)
// play from the beginning that way.
class AnimationController : public Behaviour {
    ENGINE_TYPE("engine::AnimationController", engine::Behaviour)
public:
    static void describe(TypeInfo<AnimationController>& t);

    AssetRef<AnimationControllerAsset> controller;
    AnimationUpdateMode updateMode = AnimationUpdateMode::FromController;
    bool restartOnEnable = false;

    ~AnimationController() override;
    void onEnabled() override;
    void onDisabled() override;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Empty / 0 without a definition. During a transition these describe the state being left.
    const std::string& currentStateName();
    float currentStateLength();
    bool isInTransition();
    float normalizedTime();

    // The clock this controller follows: its own mode, else the definition's.
    AnimationUpdateMode effectiveUpdateMode() const;

    // One step of `deltaTime` seconds: transitions, then the tracks. The animation system
    // calls it each frame with the delta of the controller's clock.
    void advance(float deltaTime);

private:
    // Starts over when `controller` was changed since the last call.
    void sync();
    AnimationParameterValue* find(std::string_view name, AnimationParameterType type);
    void reportOnce(std::string_view name, AnimationParameterType type);
    void reportMissingKind(int slot, const std::string& kindName);
    void bindTracks();
    void applyTracks();
    void applyState(int state, float time, float weight);

    AnimationStateMachine machine_;
    const AnimationControllerAsset* playing_ = nullptr;
    std::vector<Ref<SceneObject>> trackTargets_;  // one per track of the definition
    bool tracksBound_ = false;
    bool registered_ = false;
    std::vector<std::string> reported_;  // parameter names already reported as unknown
    std::vector<int> reportedKinds_;     // track kind slots reported as unimplemented
};

}  // namespace engine
