/*
 * Keeps the registry of track kinds and computes a track's value at a given time. The registry is
 * one list shared by the whole program, and an entry's index is its slot. Entries are appended or
 * changed in place, not removed or reordered, so a slot stored in a loaded track stays valid while
 * the implementation behind it may change.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

TrackKinds& TrackKinds::instance() {
    static TrackKinds kinds;
    return kinds;
}

void TrackKinds::add(std::string name, std::unique_ptr<TrackKind> kind) {
    // Read before the kind is moved into an entry below; the kind must not be null.
    const int componentCount = kind->componentCount();
    const KeyInterpolation interpolation = kind->defaultInterpolation();
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            // A name that was only declared has no implementation yet, so there is nothing to
            // retire.
            if (entry.kind)
                entry.retired.push_back(std::move(entry.kind));
            entry.kind = std::move(kind);
            entry.componentCount = componentCount;
            entry.interpolation = interpolation;
            return;
        }
    }
    entries_.push_back({std::move(name), componentCount, interpolation, std::move(kind), {}});
}

void TrackKinds::declare(std::string name, int componentCount, KeyInterpolation interpolation) {
    // Leaves an existing entry alone, so a module may add its kind before or after the
    // declaration.
    if (slot(name) >= 0)
        return;
    entries_.push_back({std::move(name), componentCount, interpolation, nullptr, {}});
}

int TrackKinds::slot(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const TrackKind* TrackKinds::kind(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries_.size())
        return nullptr;
    return entries_[static_cast<std::size_t>(slot)].kind.get();
}

int TrackKinds::componentCount(int slot) const {
    // Unlike kind(), this throws std::out_of_range for a bad slot: -1 turns into a huge index that
    // at() rejects.
    return entries_.at(static_cast<std::size_t>(slot)).componentCount;
}

KeyInterpolation TrackKinds::defaultInterpolation(int slot) const {
    return entries_.at(static_cast<std::size_t>(slot)).interpolation;
}

const TrackKind* TrackKinds::find(std::string_view name) const {
    return kind(slot(name));
}

std::string TrackKinds::knownNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

glm::vec4 AnimationTrack::sample(float time) const {
    if (keys.empty())
        return glm::vec4(0.0f);
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Tracks have a handful of keys: a linear scan beats a binary search here.
    std::size_t next = 1;
    // Stops before the end because time is below the last key's. For keys at 0, 1 and 3 and time
    // 2, next ends at 2 and t is (2 - 1) / (3 - 1) = 0.5.
    while (keys[next].time < time)
        ++next;
    const TrackKey& a = keys[next - 1];
    const TrackKey& b = keys[next];
    const float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case KeyInterpolation::Linear:
            break;
        case KeyInterpolation::Smooth:
            // Has zero slope at both ends: 0.25 becomes 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
            t = t * t * (3.0f - 2.0f * t);
            break;
        case KeyInterpolation::Step:
            t = 0.0f;
            break;
    }
    return glm::mix(a.value, b.value, t);
}

}  // namespace engine
