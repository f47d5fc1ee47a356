/*
 * Draws a whole frame: the cameras in order, then the UI, then the optional grading pass. For each
 * camera it clears a rectangle, draws opaque meshes, then the blended queue, world canvases and
 * effects. Sprites, glyphs and effects collect in the shared quads_ batch, which beginQuads()
 * flushes whenever texture or UV transform changes. quadShaderBound_ tracks whether the quad
 * program and its uniforms are current, so code that binds another program must clear it. Pending
 * quads must be flushed before any state they depend on changes.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/render/gl/GlPostTarget.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/ui/UiSystem.h"

namespace engine::render::gl {

namespace {

// What lit surfaces get when no scene has render settings (RenderSettings' own defaults).
constexpr Color kDefaultAmbient{0.4f, 0.4f, 0.45f, 1.0f};

// Packed as scale in xy and offset in zw, so {1, 1, 0, 0} leaves texture coordinates as they are.
glm::vec4 uvTransformOf(const Material& material) {
    return {material.mainTextureScale, material.mainTextureOffset};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Epoxy reports the version as ten times the major plus the minor number, so 32 is refused and
// shown as 3.2. The vertex array is made after both checks because the destructor does not run
// when a constructor throws, and nothing would delete it.
GlRenderer::GlRenderer() : post_(std::make_unique<GlPostTarget>()) {
    if (epoxy_gl_version() < 33)
        throw GlError("OpenGL 3.3 or later is needed; the context offers " +
                      std::to_string(epoxy_gl_version() / 10) + "." +
                      std::to_string(epoxy_gl_version() % 10));
    std::string error;
    if (!shaders_.build(error))
        throw GlError("Shaders do not build: " + error);
    glGenVertexArrays(1, &emptyVertexArray_);
    cameras_.reserve(16);
    stripPoints_.reserve(256);
    stops_.reserve(256);
    worldUiOrder_.reserve(64);
}

GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

void GlRenderer::draw() {
    drawFrame({Screen::width(), Screen::height()});
}

// Sets the state the frame starts from, since the grading pass, blended draws and UI leave their
// own behind. The scissor test and write masks matter even before the first draw: glClear obeys
// them.
void GlRenderer::resetState(glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Meshes' front faces are clockwise on screen (see Camera::projectionMatrix).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up. Blending alpha 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::drawFrame(glm::ivec2 size) {
    stats_ = GlFrameStats{};
    // Keeps both sides at least one pixel, so a window of zero size does not ask for an empty
    // off-screen picture.
    size = glm::max(size, glm::ivec2(1));
    const PostProcessVolume* volume = PostProcessVolume::current();
    // begin() comes last because it binds the off-screen framebuffer; with no volume or no weight
    // it must not run. If it fails, the frame is drawn directly to the screen, ungraded.
    stats_.postEffect = volume != nullptr && volume->weight > 0.0f && post_->begin(size);
    if (!stats_.postEffect)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

    resetState(size);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The UI is laid out before the cameras draw: world canvases turn to their camera in the
    // pass, and cameras draw them in the 3D pass.
    uiLists_ = {};
    if (ui::UiSystem* uiSystem = ui::UiSystem::ofCurrentWorld())
        uiLists_ = uiSystem->drawLists();

    Camera::camerasInDrawOrder(cameras_);
    for (const Camera* camera : cameras_)
        drawCamera(*camera);

    // Drawn after all cameras so it lies on top, and before finish(), so that with a post effect
    // it goes through the grade like the rest.
    if (!uiLists_.empty()) {
        const int batches = drawUiLists(uiLists_, size, shaders_.quad, quads_, textures_);
        stats_.uiBatches += batches;
        stats_.drawCalls += batches;
    }

    if (stats_.postEffect) {
        // The core profile refuses to draw without a vertex array bound, even when the shader
        // reads no attributes. postEffect is true only if `volume` was not null, so the
        // dereference below holds.
        glBindVertexArray(emptyVertexArray_);
        post_->finish(shaders_.post, *volume);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    // Buffers of meshes and textures that are gone go back now and then, not every frame.
    if (++frames_ % 120 == 0) {
        meshes_.collectUnused();
        textures_.collectUnused();
    }
}

void GlRenderer::drawCamera(const Camera& camera) {
    const glm::vec4 rect = camera.pixelRect();
    const int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    const int w = int(std::lround(rect.z)), h = int(std::lround(rect.w));
    // A rectangle that rounds to nothing is skipped before it is counted or cleared.
    if (w <= 0 || h <= 0)
        return;
    ++stats_.cameras;

    CameraView view;
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    const Transform& t = camera.sceneObject().transform();
    view.position = t.position();
    view.right = t.right();
    view.up = t.up();
    view.forward = t.forward();

    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor, so without this a camera covering part
    // of the screen would wipe the pictures of those drawn before it.
    glScissor(x, y, w, h);
    clearCamera(camera, view);
    if (camera.cullingMask == 0)
        return;

    queue_.gather(RenderView{view.position, view.forward, camera.cullingMask});
    setMeshFrameUniforms(view);
    quadViewProjection_ = view.viewProjection;

    // Opaque meshes go first and write depth, so that blended items, which only test it, are
    // hidden behind them.
    setBlended(false);
    for (const DrawItem& item : queue_.opaque())
        drawMesh(item);

    // The mesh program is current at this point, so the first quad has to bind its own program and
    // this camera's matrix.
    quadShaderBound_ = false;
    for (const DrawItem& item : queue_.blended()) {
        switch (item.kind) {
            case DrawKind::Mesh:
                // Quads already collected come earlier in the queue and must reach the screen
                // before this mesh, or the blending order would change. They still need the quad
                // program, which drawMesh() replaces only after its early returns; if it returns
                // early, quadShaderBound_ stays correct.
                flushQuads();
                setBlended(true);
                drawMesh(item);
                break;
            case DrawKind::Sprite:
                drawSprite(item);
                break;
            case DrawKind::Text:
                drawText(item);
                break;
        }
    }
    // The canvases below use the same quads_ batch, so what is pending has to be drawn with its
    // own texture and transform first.
    flushQuads();
    if (!uiLists_.empty()) {
        const WorldUiView worldUi{view.viewProjection, view.position, view.forward,
                                  camera.cullingMask};
        const int batches =
            drawWorldUiLists(uiLists_, worldUi, shaders_.quad, quads_, textures_, worldUiOrder_);
        stats_.uiBatches += batches;
        stats_.drawCalls += batches;
        quadShaderBound_ = false;  // the quad shader's transform is the last canvas's
    }
    drawEffects(camera, view);
    // The last effect's quads are still waiting, and the next camera will change the viewport and
    // matrix they need.
    flushQuads();
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::clearCamera(const Camera& camera, const CameraView& view) {
    const RenderSettings* settings = RenderSettings::current();
    const Material* sky = settings != nullptr ? settings->skybox.get() : nullptr;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // Blended draws of an earlier camera may have left depth writes off, and glClear would
            // then leave the depth buffer untouched.
            glDepthMask(GL_TRUE);
            if (sky != nullptr) {
                // Colour is not cleared because the sky is drawn over it. Without a sky material
                // the case falls through and clears to the background colour.
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                drawSky(*sky, view);
                return;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            return;
        }
        case CameraClearFlags::Nothing:
            // Colour and depth both stay, so this camera's objects are still hidden by nearer ones
            // drawn earlier.
            return;
    }
}

void GlRenderer::drawSky(const Material& sky, const CameraView& view) {
    // The sky turns with the camera but never moves with it: the view without translation.
    const glm::mat4 rotationOnly(glm::mat3(view.view));
    // The inverse leads from clip space back to world directions, which lets the sky be drawn from
    // a full-screen triangle instead of a sky mesh.
    const glm::mat4 inverse = glm::inverse(view.projection * rotationOnly);
    const SkyShader& s = shaders_.sky;
    s.program.use();
    glUniformMatrix4fv(s.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(s.uvTransform, 1, glm::value_ptr(uvTransformOf(sky)));
    glUniform4f(s.color, sky.color.r, sky.color.g, sky.color.b, sky.color.a);
    // The material gives degrees and the shader gets radians: 90 becomes about 1.571.
    glUniform1f(s.rotation, glm::radians(sky.getFloat("_Rotation")));
    glUniform1i(s.texture, 0);
    glBindTexture(GL_TEXTURE_2D, textures_.prepare(sky.mainTexture.get(), sky.mainTexture));
    // Turning the depth test off also stops depth writes, so the buffer keeps its cleared value
    // and everything drawn later can cover the sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Sets what is the same for all of a camera's meshes and leaves the mesh program bound. The opaque
// loop relies on that, as drawMesh() binds the program only when the quad one has taken its place.
void GlRenderer::setMeshFrameUniforms(const CameraView& view) {
    const MeshShader& m = shaders_.mesh;
    m.program.use();
    glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(m.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform1i(m.texture, 0);

    const RenderSettings* settings = RenderSettings::current();
    const Color ambient = settings != nullptr ? settings->ambientColor : kDefaultAmbient;
    glUniform3f(m.ambient, ambient.r, ambient.g, ambient.b);
    if (settings != nullptr && settings->fog) {
        // The third component is the switch: 1 with fog and 0 without, in which case the fog
        // colour is not sent.
        glUniform3f(m.fog, settings->fogStart, settings->fogEnd, 1.0f);
        const Color f = settings->fogColor;
        glUniform3f(m.fogColor, f.r, f.g, f.b);
    } else {
        glUniform3f(m.fog, 0.0f, 0.0f, 0.0f);
    }

    glm::vec3 directions[kMaxDirectionalLights];
    glm::vec3 colors[kMaxDirectionalLights];
    int count = 0;
    for (const Light* light : Light::enabledLights()) {
        // The arrays have a fixed length, so lights beyond it are left out in list order, whatever
        // their intensity.
        if (count == kMaxDirectionalLights)
            break;
        directions[count] = light->direction();
        colors[count] =
            glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        ++count;
    }
    glUniform1i(m.lightCount, count);
    // With no lights the arrays were never filled, so only the count of 0 is sent.
    if (count > 0) {
        glUniform3fv(m.lightDirection, count, glm::value_ptr(directions[0]));
        glUniform3fv(m.lightColor, count, glm::value_ptr(colors[0]));
    }
}

// Blended surfaces test depth but do not write it; otherwise a transparent surface would hide
// blended things drawn after it that lie behind.
void GlRenderer::setBlended(bool blended) {
    if (blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderer::drawMesh(const DrawItem& item) {
    const MeshRenderer* renderer = item.meshRenderer;
    if (renderer == nullptr || !renderer->mesh || item.material == nullptr)
        return;
    Mesh& mesh = *renderer->mesh;
    const GlMesh* gpu = meshes_.prepare(mesh, renderer->mesh);
    if (gpu == nullptr)
        return;
    const SubMesh range = mesh.subMesh(item.subMesh);
    // The range is checked against what was uploaded and skipped whole if it runs over: with 36
    // indices, 12 starting at 30 would end at 42. Widening to size_t first keeps the sum from
    // wrapping round in 32 bits.
    if (range.indexCount == 0 || std::size_t(range.firstIndex) + range.indexCount > gpu->indexCount)
        return;

    const Material& material = *item.material;
    const MeshShader& m = shaders_.mesh;
    if (quadShaderBound_) {
        // Blended draws switch between the mesh and quad programs.
        m.program.use();
        quadShaderBound_ = false;
    }
    const glm::mat4& model = item.localToWorld;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    // Scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), while the model matrix itself
    // would tilt it to (2, 1, 0).
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv(m.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(m.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(m.uvTransform, 1, glm::value_ptr(uvTransformOf(material)));
    glUniform4f(m.color, material.color.r, material.color.g, material.color.b, material.color.a);
    glUniform1i(m.lit, material.shader == ShaderKind::Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D,
                  textures_.prepare(material.mainTexture.get(), material.mainTexture));

    // A mirroring scale turns the winding round.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    if (material.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    glBindVertexArray(gpu->vertexArray);
    glDrawElements(
        GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(std::size_t(range.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    ++stats_.meshDraws;
    // Put back at once, so a mirrored mesh does not affect the winding of whatever is drawn next.
    glFrontFace(GL_CW);
}

// Must be called before adding quads, with the texture and UV transform they need. Quads with
// equal keys share a draw call, so the sequence A, A, B, A costs three draws; order is kept rather
// than sorted by key.
void GlRenderer::beginQuads(QuadKey key) {
    if (!quadShaderBound_) {
        flushQuads();
        const QuadShader& q = shaders_.quad;
        q.program.use();
        glUniformMatrix4fv(q.viewProjection, 1, GL_FALSE, glm::value_ptr(quadViewProjection_));
        // White, because each quad carries its tint in its vertices; tints can then differ within
        // one batch.
        glUniform4f(q.color, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform1i(q.texture, 0);
        glUniform4fv(q.uvTransform, 1, glm::value_ptr(key.uvTransform));
        glBindTexture(GL_TEXTURE_2D, key.texture);
        quadShaderBound_ = true;
        quadKey_ = key;
        setBlended(true);
        // Flat quads should show from both sides. drawMesh() sets culling for itself, so nothing
        // has to restore it here.
        glDisable(GL_CULL_FACE);
        return;
    }
    if (key == quadKey_)
        return;
    // The waiting quads belong to the old key and must be drawn before its texture and transform
    // are replaced.
    flushQuads();
    glUniform4fv(shaders_.quad.uvTransform, 1, glm::value_ptr(key.uvTransform));
    glBindTexture(GL_TEXTURE_2D, key.texture);
    quadKey_ = key;
}

void GlRenderer::flushQuads() {
    if (quads_.flush())
        ++stats_.drawCalls;
}

void GlRenderer::drawSprite(const DrawItem& item) {
    const SpriteRenderer* renderer = item.spriteRenderer;
    if (renderer == nullptr || !renderer->sprite || item.material == nullptr)
        return;
    const Sprite& sprite = *renderer->sprite;
    const Material& material = *item.material;
    // The sprite's own image wins over the material's texture.
    const Texture* image = sprite.texture ? sprite.texture.get() : material.mainTexture.get();
    // Follows the same choice as `image`, so that the texture is tied to the pointer that really
    // owns it.
    const auto& life = sprite.texture ? sprite.texture : material.mainTexture;
    beginQuads({textures_.prepare(image, life), uvTransformOf(material)});

    glm::vec3 corners[4];
    glm::vec2 uvs[4];
    renderer->localCorners(corners);
    renderer->cornerUvs(uvs);
    // Corners are moved to world space here, as the quad shader gets no model matrix. This is what
    // lets sprites with different transforms share one draw.
    for (glm::vec3& corner : corners)
        corner = glm::vec3(item.localToWorld * glm::vec4(corner, 1.0f));
    // Tints multiply per channel, alpha included: 0.5 in the renderer and 0.5 in the material give
    // 0.25.
    quads_.addQuad(corners, uvs, multiply(renderer->color, material.color));
    ++stats_.blendedQuads;
}

void GlRenderer::drawText(const DrawItem& item) {
    if (item.text == nullptr)
        return;
    // Glyphs of one text can lie on different texture pages, so the key is checked for each glyph;
    // while the page stays the same this costs only a comparison.
    for (const WorldTextBuilder::GlyphQuad& g : texts_.build(*item.text, item.localToWorld)) {
        beginQuads({textures_.prepare(g.page), {1.0f, 1.0f, 0.0f, 0.0f}});
        quads_.addQuad(g.corners, g.uvs, g.color);
        ++stats_.glyphs;
    }
}

// Effects keep no list of enabled ones (as sprites and texts do), so they are searched for
// once a frame: a walk of the scene tree, and one allocation per kind the scene holds.
void GlRenderer::beginEffect(const Material* material) {
    if (material == nullptr) {
        beginQuads({textures_.white(), {1.0f, 1.0f, 0.0f, 0.0f}});
        return;
    }
    beginQuads({textures_.prepare(material->mainTexture.get(), material->mainTexture),
                uvTransformOf(*material)});
}

// Effects are not part of the sorted queue. They are drawn after it, particles first, then lines,
// then trails, each kind in its list's order and not by distance. Depth testing still hides them
// behind opaque meshes.
void GlRenderer::drawEffects(const Camera& camera, const CameraView& view) {
    const Facing facing{view.position, view.right, view.up};
    auto visible = [&](const Behaviour& b) {
        return b.isActiveAndEnabled() &&
               (camera.cullingMask & (1u << unsigned(b.sceneObject().layer()))) != 0;
    };
    auto tintOf = [](const Material* m) { return m != nullptr ? m->color : Color::white(); };

    for (const ParticleEffect* effect : ParticleEffect::enabledEffects()) {
        if (!visible(*effect) || effect->particleCount() == 0)
            continue;
        beginEffect(effect->material.get());
        addParticleBillboards(quads_, effect->particles(), facing, tintOf(effect->material.get()));
        stats_.particles += effect->particleCount();
    }
    for (const LineRenderer* line : LineRenderer::enabledLines()) {
        // A single point gives no segment to draw.
        if (!visible(*line) || line->positionCount() < 2)
            continue;
        stripPoints_.clear();
        for (int i = 0; i < line->positionCount(); ++i)
            stripPoints_.push_back(line->worldPosition(i));
        const Color tint = tintOf(line->material.get());
        beginEffect(line->material.get());
        // The points become stops_, from which addStrip() builds the geometry, asking the two
        // functions for width and colour along the line. stripPoints_ and stops_ are refilled for
        // each strip to reuse their storage.
        stripStops(stripPoints_, line->loop, facing, stops_);
        addStrip(
            quads_, stops_, [line](float t) { return line->widthAt(t); },
            [line, tint](float t) { return multiply(line->colorAt(t), tint); });
        ++stats_.strips;
    }
    for (const TrailRenderer* trail : TrailRenderer::enabledTrails()) {
        if (!visible(*trail) || trail->pointCount() == 0)
            continue;
        // Drawn from the head (where the object is) back to the oldest point.
        stripPoints_.clear();
        // While the trail emits, the object's present position is added in front, so the strip
        // reaches the object and does not end at the last stored point.
        if (trail->emitting)
            stripPoints_.push_back(trail->headPosition());
        const auto points = trail->points();
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            stripPoints_.push_back(it->position);
        const Color tint = tintOf(trail->material.get());
        auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
        beginEffect(trail->material.get());
        stripStops(stripPoints_, false, facing, stops_);
        addStrip(
            quads_, stops_,
            [trail, mix](float t) { return mix(trail->startWidth, trail->endWidth, t); },
            [trail, tint, mix](float t) {
                const Color a = trail->startColor, b = trail->endColor;
                return multiply(
                    Color{mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)},
                    tint);
            });
        ++stats_.strips;
    }
}

}  // namespace engine::render::gl
