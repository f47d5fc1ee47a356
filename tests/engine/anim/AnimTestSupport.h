#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerReader.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/DataValue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace engine::tests {

// A world with the animation types registered, and helpers to put a controller on an object.
class AnimTest : public EngineTest {
protected:
    AnimTest() { registerAnimationTypes(); }

    // A definition written inline, as a controller file would hold it.
    static std::shared_ptr<AnimationControllerAsset> define(const std::string& json) {
        const DataDocument data = parseData(json, "inline.anim.json");
        return readAnimationController(data, "inline.anim.json");
    }

    AnimationController& controllerOn(SceneObject& object,
                                      std::shared_ptr<AnimationControllerAsset> asset) {
        auto& controller = object.addComponent<AnimationController>();
        controller.controller = std::move(asset);
        return controller;
    }

    AnimationController& controllerWith(const std::string& json) {
        return controllerOn(createObject("Animated"), define(json));
    }

    AnimationController& controllerNamed(const std::string& assetName) {
        return controllerOn(createObject(assetName),
                            AssetLibrary::instance().load<AnimationControllerAsset>(assetName));
    }

    // Steps of a tenth of a second keep the arithmetic readable.
    void seconds(float total) { frames(static_cast<int>(total * 10.0f + 0.5f), 0.1f); }
};

}  // namespace engine::tests
