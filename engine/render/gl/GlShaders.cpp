/*
 * Holds the GLSL sources of the four programs the renderer draws with, and turns them into linked
 * programs with known uniform locations. build() compiles all four first, then locate() writes
 * each location through a pointer into the matching shader struct. The sky and post programs share
 * one vertex shader. The tables in build() repeat the uniform names in the sources, so a rename
 * has to be made in both places.
 */
#include "engine/render/gl/GlShaders.h"

#include <initializer_list>

namespace engine::render::gl {

namespace {

// Textures are stored top row first, so t = 1 - v (v grows upwards, see Mesh.h).
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

// Light directions point the way the light travels, hence the minus in the dot product, and back
// faces flip the normal so both sides of a surface are lit. The arrays hold 4 entries to match
// kMaxDirectionalLights, which GLSL text cannot see: change both together and keep uLightCount
// within it. Fog with start 10 and end 50 keeps (50 - 20) / 40 = 0.75 of the surface colour at
// distance 20; the 1e-4 floor avoids dividing by zero when start equals end.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 light = uAmbient;
        float len = length(vNormal);
        for (int i = 0; i < uLightCount; ++i) {
            // A mesh without normals is lit as if it faced every light.
            float facing = 1.0;
            if (len > 1e-6) {
                vec3 n = (gl_FrontFacing ? vNormal : -vNormal) / len;
                facing = max(dot(n, -uLightDirection[i]), 0.0);
            }
            light += uLightColor[i] * facing;
        }
        rgb *= light;
    }
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, keep);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// There is no model matrix: positions arrive already in the space uViewProjection takes, so quads
// of different objects can share a draw call. uUvTransform is scale in xy and offset in zw.
constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The three factors multiply, alpha included, so with a white texture only the vertex colour and
// uColor show.
constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
}
)";

// One triangle reaching to 3 covers the whole -1 to 1 square, its long edge passing through (1,
// 1). The corners come from gl_VertexID, so the draw must be three vertices starting at 0. A z of
// 0 is the middle of the depth range, not the far plane, so drawing the sky must not leave depth
// behind that would hide meshes.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vNdc = corners[gl_VertexID];
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// The panorama wraps once around the horizon: u = 0.5 straight ahead along +Z, growing
// towards +X; v from 0 straight down to 1 straight up. "_Rotation" turns the sky about Y the
// way a transform turns (+Z towards +X), so the lookup turns the view back.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uRotation;
out vec4 fragColor;
const float PI = 3.14159265358979;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    float c = cos(uRotation);
    float s = sin(uRotation);
    vec3 r = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
    vec2 uv = vec2(atan(r.x, r.z) / (2.0 * PI) + 0.5, asin(clamp(r.y, -1.0, 1.0)) / PI + 0.5);
    uv = uv * uUvTransform.xy + uUvTransform.zw;
    vec4 texel = textureLod(uTexture, vec2(uv.x, 1.0 - uv.y), 0.0);
    fragColor = vec4((uColor * texel).rgb, 1.0);
}
)";

// The order matters: exposure in stops, filter, contrast about 0.5, saturation, then vignette.
// Contrast 2 turns 0.05 into -0.4, which is why the result is clamped at 0 before blending. The
// vignette distance is 0 at the centre, about 0.71 at the middle of an edge and 1 in a corner;
// uVignetteStart must stay below 1, as smoothstep is undefined otherwise. uWeight 0 gives the
// source back unchanged. The source is a rendered picture with its bottom row first, so v is not
// flipped here.
constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uSource;
uniform float uWeight;
uniform float uExposure;
uniform vec3 uColorFilter;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignetteIntensity;
uniform float uVignetteStart;
uniform vec3 uVignetteColor;
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec4 c = texture(uSource, uv);
    vec3 g = c.rgb * exp2(uExposure) * uColorFilter;
    g = (g - 0.5) * uContrast + 0.5;
    g = mix(vec3(dot(g, vec3(0.2126, 0.7152, 0.0722))), g, uSaturation);
    float d = length((uv - 0.5) * 2.0) / sqrt(2.0);
    float v = uVignetteIntensity * smoothstep(uVignetteStart, 1.0, d);
    g = mix(g, uVignetteColor, v);
    fragColor = vec4(mix(c.rgb, max(g, 0.0), uWeight), c.a);
}
)";

// Pairs a uniform's name with the shader struct field that receives its location.
struct UniformSlot {
    int* location;
    const char* name;
};

// Every uniform listed for a program is read by its shader, so the driver keeps them all:
// one it does not know is a name out of step with the shader's source, which would leave a
// setting silently unset.
bool locate(const GlProgram& program, const char* programName,
            std::initializer_list<UniformSlot> uniforms, std::string& error) {
    for (const UniformSlot& u : uniforms) {
        *u.location = program.uniform(u.name);
        // GL ignores values set at location -1 without raising an error, so a missing name has to
        // be caught here. The search stops at the first one, and later fields keep their -1.
        if (*u.location < 0) {
            error = std::string(programName) + " program has no uniform " + u.name;
            return false;
        }
    }
    return true;
}

}  // namespace

// On failure some programs may already be built and some locations filled in, so the shaders are
// usable only after this returns true.
bool GlShaders::build(std::string& error) {
    // The chain stops at the first program that fails, so its message is the one left in the error
    // string.
    if (!mesh.program.build("mesh", kMeshVertex, kMeshFragment, error) ||
        !quad.program.build("quad", kQuadVertex, kQuadFragment, error) ||
        !sky.program.build("sky", kFullScreenVertex, kSkyFragment, error) ||
        !post.program.build("post", kFullScreenVertex, kPostFragment, error))
        return false;

    // Locations exist only once a program is linked, so this follows all the builds. The light
    // arrays are looked up by bare name, which gives the location of element 0; the whole array
    // can be set from there with one call.
    return locate(mesh.program, "mesh",
                  {{&mesh.model, "uModel"},
                   {&mesh.viewProjection, "uViewProjection"},
                   {&mesh.normalMatrix, "uNormalMatrix"},
                   {&mesh.uvTransform, "uUvTransform"},
                   {&mesh.color, "uColor"},
                   {&mesh.texture, "uTexture"},
                   {&mesh.lit, "uLit"},
                   {&mesh.ambient, "uAmbient"},
                   {&mesh.lightCount, "uLightCount"},
                   {&mesh.lightDirection, "uLightDirection"},
                   {&mesh.lightColor, "uLightColor"},
                   {&mesh.cameraPosition, "uCameraPosition"},
                   {&mesh.fog, "uFog"},
                   {&mesh.fogColor, "uFogColor"}},
                  error) &&
           locate(quad.program, "quad",
                  {{&quad.viewProjection, "uViewProjection"},
                   {&quad.uvTransform, "uUvTransform"},
                   {&quad.color, "uColor"},
                   {&quad.texture, "uTexture"}},
                  error) &&
           locate(sky.program, "sky",
                  {{&sky.inverseViewProjection, "uInverseViewProjection"},
                   {&sky.uvTransform, "uUvTransform"},
                   {&sky.color, "uColor"},
                   {&sky.texture, "uTexture"},
                   {&sky.rotation, "uRotation"}},
                  error) &&
           locate(post.program, "post",
                  {{&post.source, "uSource"},
                   {&post.weight, "uWeight"},
                   {&post.exposure, "uExposure"},
                   {&post.colorFilter, "uColorFilter"},
                   {&post.contrast, "uContrast"},
                   {&post.saturation, "uSaturation"},
                   {&post.vignetteIntensity, "uVignetteIntensity"},
                   {&post.vignetteStart, "uVignetteStart"},
                   {&post.vignetteColor, "uVignetteColor"}},
                  error);
}

}  // namespace engine::render::gl
