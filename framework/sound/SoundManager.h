#pragma once

#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/core/Singleton.h"
#include "framework/sound/AudioClipAttribute.h"

namespace BrumelGameEngine {

// Plays every sound of the game: nbSfxCanal effect channels and one music channel, made once
// at creation on the manager's own object. Effects are fire and forget; the returned channel
// index lets a caller stop or re-pitch its sound later (−1: nothing plays). The effect and
// music switches come from the preferences "SFX" and "BGM" (1: on) before the first frame.
class SoundManager : public Utility::Singleton<SoundManager> {
    ENGINE_TYPE("BrumelGameEngine::SoundManager", Utility::Singleton<SoundManager>)
public:
    static void describe(engine::TypeInfo<SoundManager>& t);

    engine::AssetRef<engine::AudioGroup> SFXAudioMixer;
    engine::AssetRef<engine::AudioGroup> musicAudioMixer;
    std::vector<engine::Ref<engine::AudioSource>> efxSource;
    engine::Ref<engine::AudioSource> musicSource;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    bool canPlaySFX = true;
    bool canPlayMusic = true;
    int nbSfxCanal = 8;

    void onCreate() override;
    void onFirstFrame() override;

    int PlaySound(const AudioClipAttribute* audioClip);
    int PlaySingle(const engine::AssetRef<engine::AudioClip>& clip, float volume, bool loop);
    // `clips` must hold at least one clip.
    int RandomizeSfx(float volume, std::span<const engine::AssetRef<engine::AudioClip>> clips);
    void PitchChannel(int canalIndex, float pitch);
    void StopCanal(int canal);
    void PauseCanals();
    void UnPauseCanals();
    void PlayMusic(const engine::AssetRef<engine::AudioClip>& musicClip, float _volume);
    void StopMusic();
    void PauseMusic();

private:
    // The first idle effect channel, or a random one when all are busy.
    int chooseChannel();
    engine::AudioSource* channel(int index) const;
};

}  // namespace BrumelGameEngine
