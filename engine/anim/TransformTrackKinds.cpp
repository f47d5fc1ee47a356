/*
 * Implements the track kinds that work on the scene object itself, with no component needed. Each
 * kind converts between a property and the vec4 that tracks sample and blend: read() fills the
 * vector, write() takes back the components it uses. The kinds hold no state, so one instance of
 * each serves every track.
 */
#include "engine/anim/TransformTrackKinds.h"

#include <memory>

#include "engine/anim/AnimationTrack.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

class LocalPositionKind : public TrackKind {
public:
    int componentCount() const override { return 3; }
    glm::vec4 read(SceneObject& target) const override {
        // The fourth component is only padding, and write() drops it again.
        return glm::vec4(target.transform().localPosition(), 0.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        target.transform().setLocalPosition(glm::vec3(value));
    }
};

// Keys are euler degrees; they are interpolated as angles, so a key pair 350 -> 10 turns the
// long way round, as authored.
class LocalRotationKind : public TrackKind {
public:
    int componentCount() const override { return 3; }
    glm::vec4 read(SceneObject& target) const override {
        return glm::vec4(target.transform().localEulerAngles(), 0.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        target.transform().setLocalEulerAngles(glm::vec3(value));
    }
};

class LocalScaleKind : public TrackKind {
public:
    int componentCount() const override { return 3; }
    glm::vec4 read(SceneObject& target) const override {
        return glm::vec4(target.transform().localScale(), 0.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        target.transform().setLocalScale(glm::vec3(value));
    }
};

class ActiveKind : public TrackKind {
public:
    int componentCount() const override { return 1; }
    // Replaces the linear default, as there is nothing between inactive and active to move
    // through.
    KeyInterpolation defaultInterpolation() const override { return KeyInterpolation::Step; }
    glm::vec4 read(SceneObject& target) const override {
        return glm::vec4(target.activeSelf() ? 1.0f : 0.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        // A blended value can lie between 0 and 1, so it is cut at one half: 0.6 counts as active,
        // 0.4 as inactive.
        const bool active = value.x >= 0.5f;
        // Activation runs hooks down the tree: only when it really changes.
        if (target.activeSelf() != active)
            target.setActive(active);
    }
};

}  // namespace

void registerTransformTrackKinds() {
    TrackKinds& kinds = TrackKinds::instance();
    // Once per run: registering again would only retire identical kinds.
    if (kinds.find("localPosition"))
        return;
    kinds.add("localPosition", std::make_unique<LocalPositionKind>());
    kinds.add("localRotation", std::make_unique<LocalRotationKind>());
    kinds.add("localScale", std::make_unique<LocalScaleKind>());
    kinds.add("active", std::make_unique<ActiveKind>());
}

}  // namespace engine
