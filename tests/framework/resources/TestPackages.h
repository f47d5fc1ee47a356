#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/platform/packages/AssetPackage.h"

namespace BrumelGameEngine::tests {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A 4 x 2 PNG, every pixel `rgba`.
inline Bytes pngOf(std::uint32_t rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 8; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            pixels.push_back(static_cast<std::uint8_t>(rgba >> shift));
    Bytes png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<Bytes*>(out)->insert(static_cast<Bytes*>(out)->end(), bytes, bytes + size);
        },
        &png, 4, 2, 4, pixels.data(), 16);
    return png;
}

inline Bytes wavOf(int frames) {
    engine::audio::PcmData pcm;
    pcm.channels = 1;
    pcm.frequency = 8000;
    pcm.samples.assign(static_cast<std::size_t>(frames), 1000);
    return engine::audio::writeWav(pcm);
}

// The package "prefabs" of the tests: a Coin that uses the packaged material, sprite and
// clip, and a Badge whose child is a packaged Coin (listed first, so it is built after a
// retry). The Coin's child is named `label`, to tell copies apart.
inline Bytes prefabsPackage(std::string_view label = "first") {
    const std::string coin = R"({ "name": "Coin",
        "children": [ { "name": ")" +
                             std::string(label) + R"(" } ],
        "components": [
          { "type": "engine::MeshRenderer", "mesh": "mesh:Cube", "materials": ["material:Gold"] },
          { "type": "engine::SpriteRenderer", "sprite": "sprite:Star" },
          { "type": "engine::AudioSource", "clip": "clip:Ping", "playOnAwake": false } ] })";
    const std::string badge =
        R"({ "name": "Badge", "children": [ { "template": "Coin", "name": "Face" } ] })";
    return engine::platform::writeAssetPackage({
        {"templates/Coin.template.json", bytesOf(coin)},
        {"templates/Badge.template.json", bytesOf(badge)},
        {"materials/Gold.material.json",
         bytesOf(R"({ "shader": "Lit", "color": [1, 0.8, 0, 1] })")},
        {"sprites/Star.png", pngOf(0xffcc00ffu)},
        {"sounds/Ping.wav", wavOf(800)},
    });
}

}  // namespace BrumelGameEngine::tests
