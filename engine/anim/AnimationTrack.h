#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// How a track moves between two keys. Smooth eases in and out of each key; Step holds a key's
// value until the next key.
enum class KeyInterpolation { Linear, Smooth, Step };

// One animatable property of a scene object. A value has up to four components (a position
// uses x, y, z; an alpha only x; a colour r, g, b, a), so every kind samples, blends and
// stores the same way.
class TrackKind {
public:
    virtual ~TrackKind() = default;
    // How many components the keys of this kind carry (1 to 4).
    virtual int componentCount() const = 0;
    virtual KeyInterpolation defaultInterpolation() const { return KeyInterpolation::Linear; }
    // The property's current value; used to blend a state's tracks in during a transition.
    virtual glm::vec4 read(SceneObject& target) const = 0;
    virtual void write(SceneObject& target, const glm::vec4& value) const = 0;
};

// A kind that animates a property of the first component of type T on the target object;
// targets without one are left alone (and read as zero).
template <typename T, typename Get, typename Set>
class ComponentTrackKind : public TrackKind {
public:
    ComponentTrackKind(int components, Get get, Set set)
        : components_(components), get_(std::move(get)), set_(std::move(set)) {}
    int componentCount() const override { return components_; }
    glm::vec4 read(SceneObject& target) const override {
        const T* component = target.getComponent<T>();
        return component ? get_(*component) : glm::vec4(0.0f);
    }
    void write(SceneObject& target, const glm::vec4& value) const override {
        if (T* component = target.getComponent<T>())
            set_(*component, value);
    }

private:
    int components_;
    Get get_;
    Set set_;
};

// `get(const T&) -> glm::vec4` and `set(T&, const glm::vec4&)`.
template <typename T, typename Get, typename Set>
std::unique_ptr<TrackKind> makeComponentTrackKind(int components, Get get, Set set) {
    return std::make_unique<ComponentTrackKind<T, Get, Set>>(components, std::move(get),
                                                             std::move(set));
}

// The kinds controller files may name in a track's "kind".
//
// Built in: "localPosition", "localRotation" (euler degrees), "localScale" (3 components) and
// "active" (1 component, a step track: 1 is active). Declared here and implemented by the UI
// module: "canvasGroupAlpha" (1 component, the canvas group's alpha) and "imageColor" (4
// components, r g b a, the image's colour).
//
// How a module adds a kind: in its register function (the one engine/app/EngineTypes.cpp
// calls), once per kind,
//
//     engine::TrackKinds::instance().add("imageColor",
//         engine::makeComponentTrackKind<engine::ui::Image>(4,
//             [](const engine::ui::Image& i) { return glm::vec4(i.color.r, i.color.g,
//                                                               i.color.b, i.color.a); },
//             [](engine::ui::Image& i, const glm::vec4& v) { i.color = {v.x, v.y, v.z, v.w}; }));
//
// (or any TrackKind subclass). The component count must match the declaration, if there is
// one. Adding a name again replaces its implementation, also for controllers already loaded:
// tracks look their kind up by slot each time they play, so no loaded file keeps a stale one.
// A declared kind that no module has implemented loads from files, and a controller playing it
// logs one error and skips the track.
class TrackKinds {
public:
    static TrackKinds& instance();

    void add(std::string name, std::unique_ptr<TrackKind> kind);
    // Reserves a name for a kind another module implements. Nothing if the name exists.
    void declare(std::string name, int componentCount,
                 KeyInterpolation interpolation = KeyInterpolation::Linear);

    // The slot of a name, stable for the whole run; -1 when unknown.
    int slot(std::string_view name) const;
    // The implementation in a slot; nullptr when only declared.
    const TrackKind* kind(int slot) const;
    int componentCount(int slot) const;
    KeyInterpolation defaultInterpolation(int slot) const;
    // nullptr when no kind has that name or it is only declared.
    const TrackKind* find(std::string_view name) const;
    // "active, localPosition, ..." for error messages.
    std::string knownNames() const;

private:
    struct Entry {
        std::string name;
        int componentCount = 1;
        KeyInterpolation interpolation = KeyInterpolation::Linear;
        std::unique_ptr<TrackKind> kind;
        // Replaced implementations stay alive: a track may be playing one right now.
        std::vector<std::unique_ptr<TrackKind>> retired;
    };
    std::vector<Entry> entries_;
};

struct TrackKey {
    float time = 0.0f;  // seconds from the start of the state
    glm::vec4 value{0.0f};
};

// Keyed values of one property on one object of the controller's tree.
struct AnimationTrack {
    std::string path;  // relative to the controller's object; empty for the object itself
    std::string kindName;
    int kindSlot = -1;  // in TrackKinds
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<TrackKey> keys;  // ascending by time, at least one

    // The value at `time` seconds; before the first key and after the last the end keys hold.
    glm::vec4 sample(float time) const;
};

}  // namespace engine
