#pragma once

#include <string>

#include "engine/render/gl/GlProgram.h"

namespace engine::render::gl {

inline constexpr int kMaxDirectionalLights = 4;

// Meshes: Lit or Unlit materials, optional texture, up to kMaxDirectionalLights lights, fog.
struct MeshShader {
    GlProgram program;
    int model = -1, viewProjection = -1, normalMatrix = -1, uvTransform = -1;
    int color = -1, texture = -1, lit = -1, ambient = -1;
    int lightCount = -1, lightDirection = -1, lightColor = -1;
    int cameraPosition = -1, fog = -1, fogColor = -1;
};

// Coloured, textured vertices: sprites, particles, lines, trails, world text, and the UI (in
// screen pixels, through an orthographic matrix).
struct QuadShader {
    GlProgram program;
    int viewProjection = -1, uvTransform = -1, color = -1, texture = -1;
};

// The sky panorama behind everything, from a full-screen triangle.
struct SkyShader {
    GlProgram program;
    int inverseViewProjection = -1, uvTransform = -1, color = -1, texture = -1, rotation = -1;
};

// The full-screen colour grade and vignette over the finished picture.
struct PostShader {
    GlProgram program;
    int source = -1, weight = -1, exposure = -1, colorFilter = -1, contrast = -1;
    int saturation = -1, vignetteIntensity = -1, vignetteStart = -1, vignetteColor = -1;
};

struct GlShaders {
    MeshShader mesh;
    QuadShader quad;
    SkyShader sky;
    PostShader post;

    // Compiles every program and finds its uniforms; false with the driver's message, or the
    // uniform a program lacks, in `error`.
    bool build(std::string& error);
};

}  // namespace engine::render::gl
