#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A sound, decoded once into memory: interleaved signed 16-bit samples. Files name it
// "clip:NAME", which loads sounds/NAME.wav from the packaged data folder (see
// audio::readWav for the formats). Immutable once made.
class AudioClip : public Asset {
public:
    static constexpr std::string_view kAssetKind = "clip";

    // `channels` is 1 or 2 and `frequency` above 0, else std::invalid_argument; a trailing
    // partial frame of `samples` is dropped.
    AudioClip(int channels, int frequency, std::vector<std::int16_t> samples);

    // Reads a WAVE file; throws AssetError naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file);

    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::int64_t samples() const { return frames_; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames_) / frequency_; }
    const std::vector<std::int16_t>& data() const { return data_; }

    // Unique for the whole run, so a device can cache its copy of the samples.
    std::uint64_t serial() const { return serial_; }

private:
    int channels_;
    int frequency_;
    std::int64_t frames_;
    std::vector<std::int16_t> data_;
    std::uint64_t serial_;
};

}  // namespace engine
