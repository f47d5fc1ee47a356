/*
 * Turns RIFF/WAVE bytes into 16-bit samples and writes such samples back out. Reading goes in
 * stages: check the 12-byte file header, walk the chunks to note where fmt and data lie, validate
 * the format, then convert. The later stages index the bytes without bounds checks of their own,
 * because the walk has already proved that each noted chunk fits. A problem at any stage throws,
 * so no partly decoded sound is returned.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Asset.h"

namespace engine::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxFrequency = 384000;
// Real files hold a handful of chunks; this only stops a file of endless tiny chunks.
constexpr int kMaxChunks = 4096;

// Building the value from single bytes reads little-endian data on any host and needs no
// alignment. The caller must have checked that the bytes exist.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by 24
// would reach the sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bytes outside printable ASCII become '?', so a corrupt tag cannot put control characters into an
// error message.
std::string tagText(const std::uint8_t* p) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(p[i]);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// A position only, no bytes: the body starts at offset + 8.
struct Chunk {
    std::size_t offset = 0;  // of the chunk header
    std::size_t size = 0;    // of its body
};

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Refers to the caller's bytes and label without copying them, so it must not outlive either.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& label)
        : bytes_(bytes), label_(label) {}

    PcmData read() {
        if (bytes_.size() < 12)
            fail("file is truncated: " + std::to_string(bytes_.size()) +
                 " bytes, too short for a RIFF header");
        if (std::memcmp(bytes_.data(), "RIFF", 4) != 0)
            fail("not a RIFF file (offset 0: tag '" + tagText(bytes_.data()) +
                 "', expected 'RIFF')");
        if (std::memcmp(bytes_.data() + 8, "WAVE", 4) != 0)
            fail("not a WAVE file (offset 8: form '" + tagText(bytes_.data() + 8) +
                 "', expected 'WAVE')");
        // A RIFF size beyond the file is checked chunk by chunk, so that the error names the
        // chunk that is cut short.
        const std::uint64_t riffEnd = 8ull + u32(bytes_.data() + 4);
        // Working in 64 bits keeps 8 + size from wrapping. A declared size of 36 in a 60-byte file
        // gives an end of 44, and the last 16 bytes are ignored. A declared size of 0 is raised to
        // 12, where the walk starts, and so ends as "no fmt chunk".
        const std::size_t end = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(riffEnd, 12), bytes_.size()));
        walk(end, riffEnd > bytes_.size());
        if (!fmt_)
            fail("no fmt chunk");
        if (!data_)
            fail("no data chunk");
        // Parsed only after the whole walk, so the data chunk may come before the fmt chunk.
        const Format format = parseFormat(*fmt_);
        return decode(format, *data_);
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw AssetError(label_ + ": " + problem);
    }
    [[noreturn]] void failAt(const Chunk& chunk, const std::string& what,
                             const std::string& problem) const {
        fail(what + " chunk at offset " + std::to_string(chunk.offset) + ": " + problem);
    }

    void walk(std::size_t end, bool riffCutShort) {
        std::size_t offset = 12;
        // The test is "less than" because a missing final pad byte leaves offset one past end.
        // With a 5-byte body at offset 12, the next header is at 12 + 8 + 5 + 1 = 26.
        for (int count = 0; offset < end; ++count) {
            if (count == kMaxChunks)
                fail("more than " + std::to_string(kMaxChunks) + " chunks");
            if (end - offset < 8)
                fail("file is truncated: " + std::to_string(end - offset) +
                     " stray bytes at offset " + std::to_string(offset) +
                     ", too short for a chunk header");
            const std::uint8_t* header = bytes_.data() + offset;
            const std::uint32_t size = u32(header + 4);
            // Cannot wrap, since at least 8 bytes are left here. Comparing size with this
            // remainder also avoids adding an unchecked size to the offset.
            const std::size_t remaining = end - offset - 8;
            Chunk chunk{offset, size};
            if (size > remaining) {
                failAt(chunk, "'" + tagText(header) + "'",
                       "declares " + std::to_string(size) + " bytes but only " +
                           std::to_string(remaining) + " remain" +
                           (riffCutShort ? " (file truncated)" : ""));
            }
            // The first chunk of each kind wins; repeats and unknown tags are stepped over, though
            // their sizes are still checked.
            if (std::memcmp(header, "fmt ", 4) == 0 && !fmt_)
                fmt_ = chunk;
            else if (std::memcmp(header, "data", 4) == 0 && !data_)
                data_ = chunk;
            // Bodies of odd size are followed by a pad byte, which may be missing at the end.
            offset += 8 + static_cast<std::size_t>(size) + (size & 1u);
        }
    }

    Format parseFormat(const Chunk& chunk) const {
        if (chunk.size < 16)
            failAt(chunk, "fmt",
                   "is " + std::to_string(chunk.size) + " bytes long, at least 16 expected");
        const std::uint8_t* p = bytes_.data() + chunk.offset + 8;
        Format f;
        f.tag = u16(p);
        f.channels = u16(p + 2);
        f.frequency = u32(p + 4);
        // Bytes 8 to 11, the average byte rate, are skipped and not checked.
        f.blockAlign = u16(p + 12);
        f.bits = u16(p + 14);
        if (f.tag == kFormatExtensible) {
            // cbSize, valid bits, channel mask, then the sub-format GUID: its first two
            // bytes are the plain format tag.
            if (chunk.size < 40)
                failAt(chunk, "fmt",
                       "extensible format needs 40 bytes, has " + std::to_string(chunk.size));
            // Replacing the tag lets the checks below treat an extensible header like a plain one.
            f.tag = u16(p + 24);
        }
        if (f.tag != kFormatPcm && f.tag != kFormatFloat)
            failAt(chunk, "fmt",
                   "format " + std::to_string(f.tag) +
                       " is not supported (PCM or 32-bit float only; compressed files are not)");
        if (f.channels != 1 && f.channels != 2)
            failAt(chunk, "fmt",
                   std::to_string(f.channels) + " channels are not supported (mono or stereo)");
        // The upper limit also keeps the later cast to int in range.
        if (f.frequency == 0 || f.frequency > kMaxFrequency)
            failAt(chunk, "fmt",
                   "sample rate " + std::to_string(f.frequency) + " Hz is out of range (1 to " +
                       std::to_string(kMaxFrequency) + ")");
        const bool supported = f.tag == kFormatPcm ? (f.bits == 8 || f.bits == 16) : f.bits == 32;
        if (!supported)
            failAt(chunk, "fmt",
                   std::to_string(f.bits) + "-bit " + (f.tag == kFormatPcm ? "PCM" : "float") +
                       " is not supported (8- or 16-bit PCM, or 32-bit float)");
        // Stereo at 16 bits must give 2 * 16 / 8 = 4. This proves that samples are tightly packed,
        // as decode() assumes, and that its division by blockAlign is never by zero.
        if (f.blockAlign != f.channels * f.bits / 8)
            failAt(chunk, "fmt",
                   "block align " + std::to_string(f.blockAlign) + " does not match " +
                       std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                       " bits");
        return f;
    }

    PcmData decode(const Format& f, const Chunk& chunk) const {
        PcmData pcm;
        pcm.channels = f.channels;
        pcm.frequency = static_cast<int>(f.frequency);
        // A trailing partial frame is dropped; the count is bounded by the bytes present.
        const std::size_t frames = chunk.size / static_cast<std::size_t>(f.blockAlign);
        // With 10 data bytes and a block align of 4 there are 2 frames; in 16-bit stereo that is 4
        // samples, and the last 2 bytes are not read.
        const std::size_t count = frames * static_cast<std::size_t>(f.channels);
        const std::uint8_t* p = bytes_.data() + chunk.offset + 8;
        pcm.samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (f.bits == 8) {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                pcm.samples[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
            } else if (f.bits == 16) {
                // The cast only reinterprets the bits as signed: 0xFFFF becomes -1.
                pcm.samples[i] = static_cast<std::int16_t>(u16(p + 2 * i));
            } else {
                float v = std::bit_cast<float>(u32(p + 4 * i));
                // Must come before the clamp, which would let NaN through to lround. Infinities
                // become silence too, not full volume.
                if (!std::isfinite(v))
                    v = 0.0f;
                v = std::clamp(v, -1.0f, 1.0f);
                // Scaling by 32767 rather than 32768 keeps +1.0 within 16 bits. 0.5 gives 16383.5,
                // which rounds to 16384, and -1.0 gives -32767.
                pcm.samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
            }
        }
        return pcm;
    }

    std::span<const std::uint8_t> bytes_;
    const std::string& label_;
    std::optional<Chunk> fmt_;
    std::optional<Chunk> data_;
};

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Byte by byte: a range insert here trips a false string-overflow warning in GCC 12.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

PcmData readWav(std::span<const std::uint8_t> bytes, const std::string& label) {
    return Reader(bytes, label).read();
}

std::vector<std::uint8_t> writeWav(const PcmData& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(pcm.channels);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for the form, 24 for the fmt chunk and 8
    // for the data header make 36. Three stereo frames are 12 data bytes, so the field holds 48
    // and the file is 56 bytes long.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(pcm.frequency));
    // Bytes per second: 48000 Hz stereo gives 192000.
    put32(out, static_cast<std::uint32_t>(pcm.frequency) * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // Two bytes per sample keep the data size even, so no pad byte has to follow.
    for (std::int16_t s : pcm.samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine::audio
