/*
 * Forwards each play request to the SoundManager singleton at this component's own volume; the
 * text variants first resolve their reference to a clip, then take the same path.
 */
#include "framework/sound/PlaySFX.h"

#include "framework/sound/ClipReference.h"
#include "framework/sound/SoundManager.h"

namespace BrumelGameEngine {

void PlaySFX::describe(engine::TypeInfo<PlaySFX>& t) {
    t.field("volume", &PlaySFX::volume)
        .method("PlayAudioClip", &PlaySFX::PlayAudioClipNamed)
        .method("PlayMusic", &PlaySFX::PlayMusicNamed);
}

void PlaySFX::PlayAudioClip(const engine::AssetRef<engine::AudioClip>& sfx) {
    // The returned channel index is dropped, so an effect started here cannot be stopped or
    // re-pitched by its caller.
    SoundManager::Instance()->PlaySingle(sfx, volume, false);
}

void PlaySFX::PlayMusic(const engine::AssetRef<engine::AudioClip>& _music) {
    SoundManager::Instance()->PlayMusic(_music, volume);
}

void PlaySFX::PlayAudioClipNamed(std::string_view sfx) {
    PlayAudioClip(clipFromReference(sfx, "PlaySFX.PlayAudioClip"));
}

void PlaySFX::PlayMusicNamed(std::string_view _music) {
    PlayMusic(clipFromReference(_music, "PlaySFX.PlayMusic"));
}

}  // namespace BrumelGameEngine
