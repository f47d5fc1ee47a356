/*
 * Shares a fixed pool of effect sources and one music source among all callers. An effect request
 * picks a channel, loads clip, pitch and volume into it and returns the channel's index, which the
 * stop and pitch calls accept later. That index names a channel, not a sound: once the channel is
 * reused, it acts on the newer sound. onCreate has to run first, since until then the pool is
 * empty and effect requests return −1.
 */
#include "framework/sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace BrumelGameEngine {

void SoundManager::describe(engine::TypeInfo<SoundManager>& t) {
    t.field("SFXAudioMixer", &SoundManager::SFXAudioMixer)
        .field("musicAudioMixer", &SoundManager::musicAudioMixer)
        .field("lowPitchRange", &SoundManager::lowPitchRange)
        .field("highPitchRange", &SoundManager::highPitchRange)
        .field("nbSfxCanal", &SoundManager::nbSfxCanal)
        .field("canPlaySFX", &SoundManager::canPlaySFX, engine::Usage::Runtime)
        .field("canPlayMusic", &SoundManager::canPlayMusic, engine::Usage::Runtime);
}

void SoundManager::onCreate() {
    engine::log("Awake Sound Manager");
    Singleton<SoundManager>::onCreate();
    efxSource.clear();
    // A negative count reserves nothing; cast as it is, it would turn into a huge size.
    efxSource.reserve(static_cast<std::size_t>(std::max(nbSfxCanal, 0)));
    for (int i = 0; i < nbSfxCanal; ++i) {
        auto& source = sceneObject().addComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        source.setLoop(false);
        source.setOutputGroup(SFXAudioMixer);
        efxSource.emplace_back(source);
    }
    auto& music = sceneObject().addComponent<engine::AudioSource>();
    music.setPlayOnAwake(false);
    music.setOutputGroup(musicAudioMixer);
    music.setLoop(true);
    musicSource = music;
}

void SoundManager::onFirstFrame() {
    // With no stored preference the sound is on; a stored value other than 1 turns it off.
    canPlaySFX = engine::Preferences::getInt("SFX", 1) == 1;
    canPlayMusic = engine::Preferences::getInt("BGM", 1) == 1;
}

engine::AudioSource* SoundManager::channel(int index) const {
    if (index < 0 || index >= static_cast<int>(efxSource.size()))
        return nullptr;
    return efxSource[static_cast<std::size_t>(index)].get();
}

int SoundManager::chooseChannel() {
    const int count = static_cast<int>(efxSource.size());
    for (int i = 0; i < count; ++i) {
        const engine::AudioSource* source = channel(i);
        if (source && !source->isPlaying())
            return i;
    }
    // With every channel busy, the sound on the picked one is cut off, looping or not. Callers
    // rule out an empty pool beforehand.
    return engine::Random::range(0, count);
}

int SoundManager::PlaySound(const AudioClipAttribute* audioClip) {
    if (!audioClip)
        return -1;
    return PlaySingle(audioClip->audioClip, audioClip->volume, audioClip->loop);
}

int SoundManager::PlaySingle(const engine::AssetRef<engine::AudioClip>& clip, float volume,
                             bool loop) {
    if (!canPlaySFX || !clip || efxSource.empty())
        return -1;
    const int index = chooseChannel();
    engine::AudioSource* source = channel(index);
    if (!source)
        return -1;
    source->setClip(clip);
    // The channel may still carry a pitch set by RandomizeSfx or PitchChannel.
    source->setPitch(1.0f);
    source->setVolume(volume);
    source->play();
    source->setLoop(loop);
    return index;
}

int SoundManager::RandomizeSfx(float volume,
                               std::span<const engine::AssetRef<engine::AudioClip>> clips) {
    if (!canPlaySFX || efxSource.empty())
        return -1;
    // Checked after the switch, so with effects off an empty list returns −1 without an error in
    // the log.
    if (clips.empty()) {
        engine::logError("RandomizeSfx needs at least one clip");
        return -1;
    }
    const int index = chooseChannel();
    engine::AudioSource* source = channel(index);
    if (!source)
        return -1;
    const auto& clip =
        clips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips.size())))];
    // The default range varies the pitch by up to 5 % either way, so a repeated clip does not
    // sound identical each time.
    const float pitch = engine::Random::range(lowPitchRange, highPitchRange);
    source->setPitch(pitch);
    source->setClip(clip);
    source->setVolume(volume);
    source->setLoop(false);
    source->play();
    return index;
}

void SoundManager::PitchChannel(int canalIndex, float pitch) {
    if (engine::AudioSource* source = channel(canalIndex); source && source->isPlaying())
        source->setPitch(pitch);
}

void SoundManager::StopCanal(int canal) {
    if (engine::AudioSource* source = channel(canal)) {
        // UnPauseCanals goes by the loop flag and starts looping channels that are not paused, so
        // a stopped loop that kept its flag would come back to life there.
        source->setLoop(false);
        source->stop();
    }
}

void SoundManager::PauseCanals() {
    for (const auto& entry : efxSource)
        if (engine::AudioSource* source = entry.get();
            source && source->isPlaying() && source->loop())
            source->pause();
}

void SoundManager::UnPauseCanals() {
    for (const auto& entry : efxSource) {
        engine::AudioSource* source = entry.get();
        if (!source || !source->loop())
            continue;
        if (source->isPaused())
            source->resume();
        else
            source->play();
    }
}

void SoundManager::PlayMusic(const engine::AssetRef<engine::AudioClip>& musicClip, float _volume) {
    engine::AudioSource* music = musicSource.get();
    if (!canPlayMusic || !music)
        return;
    // An empty clip, or the one already loaded, leaves the source alone, so asking again for the
    // running track changes only its volume and does not restart it.
    if (musicClip && musicClip != music->clip()) {
        // Stopping first lets the isPlaying test below see an idle source, which is what starts
        // the new track.
        music->stop();
        music->setClip(musicClip);
    }
    if (!music->isPlaying()) {
        if (music->isPaused())
            music->resume();
        else
            music->play();
    }
    music->setVolume(_volume);
}

void SoundManager::StopMusic() {
    // canPlayMusic is not consulted, so a track can still be stopped after the switch has gone
    // off.
    if (engine::AudioSource* music = musicSource.get(); music && music->isPlaying())
        music->stop();
}

void SoundManager::PauseMusic() {
    if (engine::AudioSource* music = musicSource.get(); music && music->isPlaying())
        music->pause();
}

}  // namespace BrumelGameEngine
