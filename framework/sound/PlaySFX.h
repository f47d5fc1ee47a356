#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Plays an effect or a music track through the sound manager, for UI controls and
// animation events.
class PlaySFX : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::PlaySFX", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PlaySFX>& t) { t.field("volume", &PlaySFX::volume); }

    float volume = 1.0f;

    void PlayAudioClip(const engine::AssetRef<engine::AudioClip>& sfx);
    void PlayMusic(const engine::AssetRef<engine::AudioClip>& _music);
};

}  // namespace BrumelGameEngine
