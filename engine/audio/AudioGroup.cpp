/*
 * Loads named volume groups and combines their volumes along the parent chain. Groups come through
 * the asset library, and every group other than the master starts out beneath the master.
 */
#include "engine/audio/AudioGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/ResourceRecords.h"

namespace engine {

void AudioGroup::describe(TypeInfo<AudioGroup>& t) {
    t.field("volume", &AudioGroup::volume_, FieldHints{.min = 0.0f, .max = 1.0f})
        .field("mute", &AudioGroup::mute_)
        .field("parent", &AudioGroup::parent_);
}

std::shared_ptr<AudioGroup> AudioGroup::load(const std::string& name) {
    // The name becomes part of a file path, so separators and ".." are refused to keep it inside
    // the sounds folder.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        throw AssetError("audio group name \"" + name + "\" is not a plain name");
    }
    auto group = std::make_shared<AudioGroup>();
    // Set before the file is read, so a parent given there replaces it. The master is left without
    // one, which also ends the recursion through named().
    if (name != kMasterName)
        group->parent_ = named(kMasterName);
    const auto file = paths::packagedDataPath() / "sounds" / (name + ".group.json");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        readRecordFile(file, *group);
        // Passes the value just read through the setter, so the clamp holds for loaded volumes
        // too.
        group->setVolume(group->volume_);
    }
    return group;
}

std::shared_ptr<AudioGroup> AudioGroup::named(std::string_view name) {
    return AssetLibrary::instance().load<AudioGroup>(name);
}

void AudioGroup::setVolume(float volume) {
    // NaN is handled first because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioGroup::setParent(std::shared_ptr<AudioGroup> parent) {
    int depth = 1;
    // Walks up from the proposed parent, counting it as 1. Meeting this group means a cycle; a
    // null parent skips the loop and makes this group a root.
    for (const AudioGroup* g = parent.get(); g; g = g->parent_.get(), ++depth) {
        if (g == this || depth > kMaxDepth) {
            logError("Audio group " + assetName() + " cannot take " + parent->assetName() +
                     " as its parent: that would make a cycle or a chain deeper than " +
                     std::to_string(kMaxDepth));
            return false;
        }
    }
    parent_ = std::move(parent);
    return true;
}

float AudioGroup::effectiveVolume() const {
    float volume = 1.0f;
    int depth = 0;
    // Volumes multiply: 0.5 under a parent at 0.8 gives 0.4, and one muted ancestor silences the
    // result. The depth limit ends the walk even if the chain loops.
    for (const AudioGroup* g = this; g && depth <= kMaxDepth; g = g->parent_.get(), ++depth) {
        if (g->mute_)
            return 0.0f;
        volume *= g->volume_;
    }
    return volume;
}

}  // namespace engine
