/*
 * Builds clips from samples in memory or from a WAVE file, checking their format before they can
 * be used.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/audio/WavReader.h"
#include "engine/core/Files.h"

namespace engine {

namespace {

// Counts from 1, so 0 is never handed out in practice; the atomic keeps numbers distinct across
// threads.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

AudioClip::AudioClip(int channels, int frequency, std::vector<std::int16_t> samples)
    : channels_(channels), frequency_(frequency), data_(std::move(samples)), serial_(nextSerial()) {
    // Checked before the remainder and division below, which a channel count of 0 would break.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("a clip has 1 or 2 channels, not " + std::to_string(channels));
    if (frequency <= 0)
        throw std::invalid_argument("a clip's frequency must be above 0, not " +
                                    std::to_string(frequency));
    // Seven stereo samples become six, which makes three frames.
    data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels));
    frames_ = static_cast<std::int64_t>(data_.size()) / channels;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = files::readAll(file);
    } catch (const files::FileError& e) {
        // Read failures are rethrown as AssetError, so callers meet the same type as for a missing
        // file.
        throw AssetError(e.what());
    }
    if (!bytes)
        throw AssetError(file.string() + ": sound file not found");
    audio::PcmData pcm = audio::readWav(*bytes, file.string());
    return std::make_shared<AudioClip>(pcm.channels, pcm.frequency, std::move(pcm.samples));
}

}  // namespace engine
