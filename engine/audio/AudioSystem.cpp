/*
 * Keeps a list of the enabled sources of the current world and, each frame, refreshes their voices
 * and then moves the device forward. The one system lives behind a static pointer and is replaced
 * when the world it served is no longer current. The list holds plain pointers, so a source has to
 * remove itself before it dies.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// One world exists at a time. A world torn down without hooks leaves its system behind; the
// next world's first source replaces it.
AudioSystem*& theSystem() {
    static AudioSystem* system = nullptr;
    return system;
}

// Compares addresses only, so it works for a pointer the world may not know.
bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

}  // namespace

AudioSystem::AudioSystem() {
    sources_.reserve(256);
}

AudioSystem::~AudioSystem() {
    // Clears the back pointers, so that no source later calls into a deleted system.
    for (AudioSource* source : sources_)
        source->system_ = nullptr;
    if (world_ && World::currentOrNull() == world_ && joined(*world_, this))
        world_->removeSystem(*this);
}

AudioSystem& AudioSystem::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    // The joined() test also catches a new world that happens to sit at the old one's address.
    if (!system || system->world_ != &world || !joined(world, system)) {
        delete system;
        system = new AudioSystem();
        system->world_ = &world;
        world.addSystem(*system);
    }
    return *system;
}

AudioSystem* AudioSystem::ofCurrentWorld() {
    World* world = World::currentOrNull();
    AudioSystem* system = theSystem();
    if (!world || !system || system->world_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

void AudioSystem::animate(float /*deltaTime*/) {
    for (AudioSource* source : sources_)
        source->syncVoice();
    // openDevice() keeps a world that has played nothing from opening the sound output.
    if (audio::AudioDevice* device = audio::openDevice())
        device->advance(Time::unscaledDeltaTime());
}

void AudioSystem::add(AudioSource& source) {
    if (source.system_ == this)
        return;
    source.system_ = this;
    sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    if (source.system_ != this)
        return;
    source.system_ = nullptr;
    std::erase(sources_, &source);
}

}  // namespace engine
