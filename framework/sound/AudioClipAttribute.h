#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// A sound effect as behaviours carry it in their settings: the clip and how to play it.
struct AudioClipAttribute {
    ENGINE_ROOT_TYPE("BrumelGameEngine::AudioClipAttribute")

    engine::AssetRef<engine::AudioClip> audioClip;  // may be empty: nothing plays
    float volume = 1.0f;
    bool loop = false;

    static void describe(engine::TypeInfo<AudioClipAttribute>& t) {
        t.field("audioClip", &AudioClipAttribute::audioClip)
            .field("volume", &AudioClipAttribute::volume)
            .field("loop", &AudioClipAttribute::loop);
    }
};

}  // namespace BrumelGameEngine
