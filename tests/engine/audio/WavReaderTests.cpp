// Reading WAVE files: the formats the game ships, and hostile or broken files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/core/Asset.h"

namespace engine::tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAVE files are little-endian, so the low byte goes first: 0x1234 is appended as 0x34, 0x12.
// Shifting instead of copying memory gives the same bytes on any host.
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 0x11223344 becomes 44 33 22 11, the order WAVE size fields use.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

// `declared` changes only the size field; the body is still written in full, which lets a case lie
// about its length. UINT32_MAX stands for "use the real size", so that one value cannot itself be
// declared.
Bytes chunk(const char* tag, const Bytes& body, std::uint32_t declared = UINT32_MAX) {
    Bytes b(tag, tag + 4);
    put32(b, declared == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declared);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks are padded to an even length, and the pad byte is not counted in the size field.
    // A 3-byte LIST body therefore declares 3 but takes up 4 bytes.
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

// Builds the basic 16-byte fmt body. A negative `blockAlign` means the consistent value, channels
// * bits / 8, for example 4 for 16-bit stereo; a case passes its own value to make the header
// contradict itself.
Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
              int blockAlign = -1) {
    Bytes b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, static_cast<std::uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
    put16(b, bits);
    return b;
}

// Extends the basic 16 bytes to the 40 of the extensible layout: 2 for cbSize, 2 for valid bits, 4
// for the mask and 16 for the sub-format GUID. The cbSize of 22 counts what follows it: 2 + 4 +
// 16.
Bytes extensibleBody(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits) {
    // The outer tag only says "extensible"; the reader has to take the real format from the
    // sub-format written below.
    Bytes b = fmtBody(0xFFFE, channels, rate, bits);
    put16(b, 22);    // cbSize
    put16(b, bits);  // valid bits
    put32(b, 0);     // channel mask
    put16(b, subFormat);
    // These 14 bytes complete the GUID whose first two bytes are the format code, so a reader that
    // checks the whole GUID accepts it too.
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
    return b;
}

// The RIFF size covers the form tag and the chunks but not the 8 bytes before it. The first chunk
// thus starts at offset 12, and a chunk after a plain fmt chunk at 12 + 8 + 16 = 36, which is
// where the offsets in the expected errors come from.
Bytes riff(std::initializer_list<Bytes> chunks, const char* form = "WAVE") {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) {
        std::uint32_t u;
        // Copying the bits with memcpy is the defined way to see a float as an integer; a pointer
        // cast would break the aliasing rules.
        std::memcpy(&u, &f, 4);
        put32(b, u);
    }
    return b;
}

// Takes ints so that the cases can list plain literals without narrowing errors. The casts keep
// the two's complement bits: -100 becomes 0xFF9C, stored as 9C FF.
Bytes int16s(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values)
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}

// `samples` holds the channels interleaved, so a stereo case lists left, right, left, right.
struct GoodCase {
    const char* name;
    Bytes file;
    int channels;
    int frequency;
    std::vector<std::int16_t> samples;
};

// Each case works out its samples by hand. Eight-bit data is unsigned around 128, so 0 gives (0 -
// 128) * 256 = -32768 and 255 gives 127 * 256 = 32512. Floats are clamped to -1..1 and scaled by
// 32767, so 0.5 gives 16383.5, rounded to 16384, and -2 gives -32767. Three samples in stereo make
// one and a half frames, of which one is kept.
std::vector<GoodCase> goodCases() {
    return {
        {"Pcm8MonoIsCentredAndWidened",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", {0, 128, 255})}),
         1,
         8000,
         {-32768, 0, 32512}},
        {"Pcm16Stereo",
         riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)),
               chunk("data", int16s({100, -100, 32767, -32768}))}),
         2,
         44100,
         {100, -100, 32767, -32768}},
        {"Float32IsClampedAndScaled",
         riff(
             {chunk("fmt ", fmtBody(3, 1, 48000, 32)), chunk("data", floats({0.5f, -2.0f, 1.0f}))}),
         1,
         48000,
         {16384, -32767, 32767}},
        {"ExtensiblePcm16",
         riff({chunk("fmt ", extensibleBody(1, 1, 22050, 16)), chunk("data", int16s({7, -7}))}),
         1,
         22050,
         {7, -7}},
        {"OddSizedChunkBeforeDataIsPaddedOver",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("LIST", {1, 2, 3}),
               chunk("data", int16s({42}))}),
         1,
         8000,
         {42}},
        {"DataBeforeFmt",
         riff({chunk("data", int16s({1, 2})), chunk("fmt ", fmtBody(1, 1, 8000, 16))}),
         1,
         8000,
         {1, 2}},
        {"TrailingPartialFrameIsDropped",
         riff({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", int16s({1, 2, 3}))}),
         2,
         8000,
         {1, 2}},
    };
}

class WavReaderGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavReaderGood, DecodesToSixteenBitSamples) {
    const GoodCase& c = GetParam();
    const audio::PcmData pcm = audio::readWav(c.file, "sounds/test.wav");
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.frequency, c.frequency);
    EXPECT_EQ(pcm.samples, c.samples);
}

// The extra bytes are added after riff() has fixed its size field, so they lie outside the RIFF
// chunk. They look like a chunk header declaring 0x7FFFFFFF bytes, so a reader that walked on to
// the end of the file would report a truncated chunk.
TEST(WavReader, TrailingBytesAfterTheRiffChunkAreIgnored) {
    Bytes file = riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", int16s({5}))});
    file.insert(file.end(), {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0x7F, 1});
    EXPECT_EQ(audio::readWav(file, "x.wav").samples, std::vector<std::int16_t>{5});
}

// Stereo with unequal samples and both 16-bit limits shows up swapped channels, lost signs and
// clipping in either direction.
TEST(WavReader, WrittenFilesReadBack) {
    audio::PcmData pcm{2, 11025, {1, -2, 300, -400, 32767, -32768}};
    const audio::PcmData back = audio::readWav(audio::writeWav(pcm), "round.wav");
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.frequency, 11025);
    EXPECT_EQ(back.samples, pcm.samples);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, WavReaderGood, ::testing::ValuesIn(goodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    Bytes file;
    const char* message;  // part of the error, after the file name
};

// 52 bytes: 12 of RIFF header, 24 of fmt chunk, then the data chunk at offset 36 with its 8-byte
// body starting at 44. The truncation cases depend on this layout.
Bytes goodFile() {
    return riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", int16s({1, 2, 3, 4}))});
}

// Works on its own copy and leaves the size fields as they were, so the headers still promise the
// full length. `keep` must not exceed the file's size, or resize would add zeros instead of
// cutting.
Bytes truncated(Bytes file, std::size_t keep) {
    file.resize(keep);
    return file;
}

// The numbers in the messages follow from the builders. Cutting 3 bytes off the 52 leaves 49, so 5
// of the 8 data bytes remain after offset 44; keeping 40 leaves 4 bytes of the header at 36. The
// size 0xFFFFFFF0 is 4294967280 and sub-format 0x55 is 85.
std::vector<BrokenCase> brokenCases() {
    return {
        {"Empty", {}, "file is truncated: 0 bytes"},
        {"WrongRiffTag",
         [] {
             Bytes b = goodFile();
             b[3] = 'X';
             return b;
         }(),
         "not a RIFF file (offset 0: tag 'RIFX'"},
        {"WrongForm", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16))}, "AVI "),
         "not a WAVE file (offset 8: form 'AVI '"},
        {"TruncatedInData", truncated(goodFile(), goodFile().size() - 3),
         "'data' chunk at offset 36: declares 8 bytes but only 5 remain (file truncated)"},
        {"TruncatedInChunkHeader", truncated(goodFile(), 40), "4 stray bytes at offset 36"},
        {"HugeChunkSize",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", int16s({1}), 0xFFFFFFF0u)}),
         "'data' chunk at offset 36: declares 4294967280 bytes"},
        {"FmtTooShort", riff({chunk("fmt ", {1, 0, 1, 0}), chunk("data", int16s({1}))}),
         "fmt chunk at offset 12: is 4 bytes long, at least 16 expected"},
        {"CompressedFormat",
         riff({chunk("fmt ", fmtBody(2, 1, 8000, 4)), chunk("data", int16s({1}))}),
         "format 2 is not supported"},
        {"TwentyFourBitPcm",
         riff({chunk("fmt ", fmtBody(1, 1, 8000, 24)), chunk("data", {1, 2, 3})}),
         "24-bit PCM is not supported"},
        {"SixtyFourBitFloat",
         riff({chunk("fmt ", fmtBody(3, 1, 8000, 64)), chunk("data", floats({0, 0}))}),
         "64-bit float is not supported"},
        {"SixChannels", riff({chunk("fmt ", fmtBody(1, 6, 8000, 16)), chunk("data", int16s({1}))}),
         "6 channels are not supported"},
        {"ZeroSampleRate", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), chunk("data", int16s({1}))}),
         "sample rate 0 Hz is out of range"},
        {"BlockAlignMismatch",
         riff({chunk("fmt ", fmtBody(1, 2, 8000, 16, 2)), chunk("data", int16s({1, 2}))}),
         "block align 2 does not match 2 channels of 16 bits"},
        {"ExtensibleTooShort",
         riff({chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)), chunk("data", int16s({1}))}),
         "extensible format needs 40 bytes, has 16"},
        {"ExtensibleCompressed",
         riff({chunk("fmt ", extensibleBody(0x55, 1, 8000, 16)), chunk("data", int16s({1}))}),
         "format 85 is not supported"},
        {"NoFmt", riff({chunk("data", int16s({1}))}), "no fmt chunk"},
        {"NoData", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16))}), "no data chunk"},
    };
}

class WavReaderBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WavReaderBroken, FailsNamingTheFileAndTheProblem) {
    const BrokenCase& c = GetParam();
    try {
        audio::readWav(c.file, "sounds/bad.wav");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        const std::string text = e.what();
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // that the message opens with the file name.
        EXPECT_EQ(text.rfind("sounds/bad.wav: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WavReaderBroken, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a valid file fails cleanly or reads a shorter sound; none crashes.
TEST(WavReader, EveryTruncationOfAFileIsHandled) {
    // 90 bytes: the RIFF header, an extensible fmt chunk of 48, a padded LIST chunk of 10 and a
    // data chunk of 20. The cuts therefore fall inside every kind of header, body and padding the
    // reader meets.
    const Bytes file = riff({chunk("fmt ", extensibleBody(1, 2, 8000, 16)), chunk("LIST", {9}),
                             chunk("data", int16s({1, 2, 3, 4, 5, 6}))});
    int failures = 0;
    // Stops one short of the full size, because the whole file is valid and would not throw.
    for (std::size_t keep = 0; keep < file.size(); ++keep) {
        try {
            audio::readWav(truncated(file, keep), "cut.wav");
        } catch (const AssetError&) {
            ++failures;
        }
    }
    // Requires an AssetError for each of the proper prefixes, since the RIFF size still declares
    // the full length. Another exception type would escape the catch and fail the test.
    EXPECT_EQ(failures, static_cast<int>(file.size()));
}

}  // namespace
}  // namespace engine::tests
