#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class SceneObject;

// How a track moves between two keys. Smooth eases in and out of each key; Step holds a key's
// value until the next key.
enum class KeyInterpolation { Linear, Smooth, Step };

// One animatable property of a scene object. A value has up to four components (a position
// uses x, y, z; an alpha only x), so every kind samples, blends and stores the same way.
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

// The kinds controller files may name in a track's "kind". Modules add their own (the UI adds
// alpha and colour); adding a name again replaces the kind.
class TrackKinds {
public:
    static TrackKinds& instance();

    void add(std::string name, std::unique_ptr<TrackKind> kind);
    // nullptr when no kind has that name.
    const TrackKind* find(std::string_view name) const;
    // "active, localPosition, ..." for error messages.
    std::string knownNames() const;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<TrackKind> kind;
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
    const TrackKind* kind = nullptr;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<TrackKey> keys;  // ascending by time, at least one

    // The value at `time` seconds; before the first key and after the last the end keys hold.
    glm::vec4 sample(float time) const;
};

}  // namespace engine
