#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// Decoded sound data: interleaved signed 16-bit samples (left, right for stereo).
struct PcmData {
    int channels = 0;
    int frequency = 0;  // sample frames per second
    std::vector<std::int16_t> samples;
};

// Reads a RIFF/WAVE file: PCM with 8 or 16 bits per sample, or 32-bit float, mono or
// stereo, any sample rate from 1 Hz to 384 kHz (WAVE_FORMAT_EXTENSIBLE headers included).
// Everything is converted to 16-bit. The chunks are walked within the bytes present: a
// chunk that claims more bytes than remain, a missing or malformed fmt or data chunk, or an
// unsupported format throws AssetError whose message starts with `label` (the file) and
// names the chunk and its byte offset. Bytes after the RIFF chunk are ignored.
PcmData readWav(std::span<const std::uint8_t> bytes, const std::string& label);

// Writes 16-bit PCM as a canonical 44-byte-header WAVE file (tests, generated sounds).
std::vector<std::uint8_t> writeWav(const PcmData& pcm);

}  // namespace engine::audio
