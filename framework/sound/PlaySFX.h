#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Plays an effect or a music track through the sound manager, for UI controls and
// animation events: wire a button's click or an AnimationCallback's action to "PlayAudioClip"
// or "PlayMusic" with the clip as argument, "clip:NAME".
class PlaySFX : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::PlaySFX", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PlaySFX>& t);

    float volume = 1.0f;

    // A one-shot effect at `volume`.
    void PlayAudioClip(const engine::AssetRef<engine::AudioClip>& sfx);
    // The music channel's track at `volume` (an empty clip resumes what it holds).
    void PlayMusic(const engine::AssetRef<engine::AudioClip>& _music);

    // The same for wired events, which carry the clip as its reference in text; the clip is
    // looked up when called (see ClipReference.h).
    void PlayAudioClipNamed(std::string_view sfx);
    void PlayMusicNamed(std::string_view _music);
};

}  // namespace BrumelGameEngine
