#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/TypeMacros.h"

namespace engine {

template <typename T>
class TypeInfo;

// An output group: a volume and a mute switch shared by every source routed to it, applied
// on top of each source's own volume, and on top of its parent group's.
//
// Groups are assets named "audiogroup:NAME", so one group object exists per name and every
// source, manager and file that names it shares it (set "SFX" to 0.5 and every effect
// follows). The first use of a name reads sounds/NAME.group.json from the packaged data
// folder when that file exists, for example
//     { "volume": 0.8, "mute": false, "parent": "audiogroup:Master" }
// and otherwise makes the group with the defaults: volume 1, not muted, parent "Master"
// ("Master" itself has no parent). `"parent": null` makes a group a root.
// Volumes set at run time are not written back to any file.
class AudioGroup : public Asset {
    ENGINE_ROOT_TYPE("engine::AudioGroup")
public:
    static constexpr std::string_view kAssetKind = "audiogroup";
    static constexpr std::string_view kMasterName = "Master";
    static constexpr int kMaxDepth = 16;

    static void describe(TypeInfo<AudioGroup>& t);

    // The loader: reads the group's file or makes it with the defaults. Throws AssetError
    // for a name that is not a plain name and DataError for a broken file.
    static std::shared_ptr<AudioGroup> load(const std::string& name);
    // The shared group of that name, through the asset library (loaded on first use).
    static std::shared_ptr<AudioGroup> named(std::string_view name);

    // Linear gain, 0 (silent) to 1 (default). Values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }

    const std::shared_ptr<AudioGroup>& parent() const { return parent_; }
    // Refuses (returns false, logs an error) a parent that would make a cycle or a chain
    // deeper than kMaxDepth.
    bool setParent(std::shared_ptr<AudioGroup> parent);

    // This group's volume times its parents' volumes; 0 when it or a parent is muted.
    float effectiveVolume() const;

private:
    float volume_ = 1.0f;
    bool mute_ = false;
    std::shared_ptr<AudioGroup> parent_;
};

}  // namespace engine
