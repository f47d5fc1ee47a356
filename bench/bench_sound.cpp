// The sound manager in steady play: effects fired every frame on its 8 channels (the first
// idle one, or a random busy one when all play), re-pitched and stopped, and the music asked
// for again as menus do when they open. Runs on the silent null device; no heap expected.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "SteadyFrames.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/sound/SoundManager.h"

namespace {

constexpr float kFrameDelta = 1.0f / 60.0f;

engine::AssetRef<engine::AudioClip> silentClip(double seconds) {
    return std::make_shared<engine::AudioClip>(
        1, 22050, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050)));
}

// Fires `perFrame` shots a frame, raising the pitch of the last one as the weapon does.
class Shooter : public engine::Behaviour {
    ENGINE_TYPE("Bench::Shooter", engine::Behaviour)
public:
    int perFrame = 1;
    engine::AssetRef<engine::AudioClip> shot;
    engine::AssetRef<engine::AudioClip> music;
    long played = 0;

    void onFrame() override {
        auto* sound = BrumelGameEngine::SoundManager::Instance();
        int channel = -1;
        for (int i = 0; i < perFrame; ++i) {
            channel = sound->PlaySingle(shot, 0.8f, false);
            played += channel >= 0;
        }
        sound->PitchChannel(channel, 1.05f);
        sound->PlayMusic(music, 0.6f);
    }
};

void BM_SoundEffectsPerFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
    engine::FrameLoop loop;
    BrumelGameEngine::registerFrameworkTypes();
    loop.world().createScene("Bench");
    auto& shooter = engine::createObject("Shooter").addComponent<Shooter>();
    shooter.perFrame = static_cast<int>(state.range(0));
    shooter.shot = silentClip(0.3);
    shooter.music = silentClip(5.0);
    BrumelGameEngine::SoundManager::Instance();
    bench::runSteadyFramesCountingAllocations(state, loop, 120, kFrameDelta);
    if (shooter.played == 0)
        state.SkipWithError("no effect was played");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 1 shot a frame leaves channels idle; 12 a frame keeps all 8 busy (random replacement).
BENCHMARK(BM_SoundEffectsPerFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
