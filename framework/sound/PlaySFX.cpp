#include "framework/sound/PlaySFX.h"

#include "framework/sound/SoundManager.h"

namespace BrumelGameEngine {

void PlaySFX::PlayAudioClip(const engine::AssetRef<engine::AudioClip>& sfx) {
    SoundManager::Instance()->PlaySingle(sfx, volume, false);
}

void PlaySFX::PlayMusic(const engine::AssetRef<engine::AudioClip>& _music) {
    SoundManager::Instance()->PlayMusic(_music, volume);
}

}  // namespace BrumelGameEngine
