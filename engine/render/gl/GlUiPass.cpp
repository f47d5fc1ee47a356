/*
 * Draws UI draw lists with OpenGL, in one pass for lists laid over the screen and one for lists
 * placed in the world. Both enable blending, bind the quad shader once and hand each list to
 * drawList, which refills the shared batch with that list's geometry and issues one draw per
 * usable range. The passes differ in transform, depth test, sorting and whether clip rectangles
 * apply.
 */
#include "engine/render/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine::render::gl {

namespace {

void bindQuadShader(const QuadShader& shader, const glm::mat4& transform) {
    // glUniform calls write to the program in use, so this has to come first.
    shader.program.use();
    glUniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, glm::value_ptr(transform));
    glUniform4f(shader.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
    glUniform4f(shader.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(shader.texture, 0);
    // drawList binds its textures without choosing a unit, so unit 0, which the sampler reads,
    // must be the active one.
    glActiveTexture(GL_TEXTURE0);
}

// Uploads one list and draws its batches; with `clips`, each batch's clip becomes the scissor.
int drawList(const ui::UiDrawList& list, bool clips, GlQuadBatch& batch, GlTextureCache& textures) {
    int drawn = 0;
    batch.clear();
    for (const ui::UiVertex& v : list.vertices)
        batch.addVertex({{v.position, 0.0f}, v.uv, v.color});
    const auto vertexCount = std::uint32_t(list.vertices.size());
    // A bad index is replaced rather than dropped, so the batches' firstIndex values still line
    // up: with 4 vertices, index 9 becomes 0.
    for (std::uint32_t index : list.indices)
        batch.addIndex(index < vertexCount ? index : 0);
    batch.upload();
    for (const ui::UiBatch& b : list.batches) {
        // Widened before adding. With 10 indices, a batch starting at 6 with 6 more ends at 12 and
        // is skipped.
        const std::size_t end = std::size_t(b.firstIndex) + b.indexCount;
        if (b.indexCount == 0 || end > list.indices.size())
            continue;
        if (clips) {
            // A negative clip width means the batch is unclipped; the scissor left by an earlier
            // batch has to be switched off.
            if (b.clip.z < 0.0f) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                glScissor(int(std::floor(b.clip.x)), int(std::floor(b.clip.y)),
                          int(std::ceil(b.clip.z)), int(std::ceil(b.clip.w)));
            }
        }
        glBindTexture(GL_TEXTURE_2D, textures.prepare(b.texture));
        batch.drawRange(b.firstIndex, b.indexCount);
        ++drawn;
    }
    batch.clear();
    return drawn;
}

}  // namespace

int drawUiLists(std::span<const ui::UiDrawList> lists, glm::ivec2 screenSize,
                const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures) {
    int drawn = 0;
    // The origin is bottom-left with y up, as in glScissor's window coordinates, so clip
    // rectangles need no conversion.
    const glm::mat4 pixels = glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y));
    bool bound = false;
    for (const ui::UiDrawList& list : lists) {
        if (list.batches.empty() || list.worldSpace)
            continue;
        // State is set at the first list that qualifies, so a frame without screen lists leaves
        // the viewport, depth and blend state alone.
        if (!bound) {
            glViewport(0, 0, screenSize.x, screenSize.y);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Alpha uses GL_ONE as its source factor so that coverage adds up in the target: 0.5
            // drawn over 0 stores 0.5, where GL_SRC_ALPHA would store 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            bindQuadShader(shader, pixels);
            bound = true;
        }
        drawn += drawList(list, true, batch, textures);
    }
    // The last batch may have left the scissor on, which would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    return drawn;
}

int drawWorldUiLists(std::span<const ui::UiDrawList> lists, const WorldUiView& view,
                     const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures,
                     std::vector<std::pair<float, std::uint32_t>>& order) {
    order.clear();
    for (std::uint32_t i = 0; i < lists.size(); ++i) {
        const ui::UiDrawList& list = lists[i];
        // The range test on layer must precede the shift, which is undefined for 32 or more.
        if (!list.worldSpace || list.batches.empty() || list.layer < 0 || list.layer > 31 ||
            (view.cullingMask & (1u << unsigned(list.layer))) == 0)
            continue;
        // Distance along the view direction to the canvas origin, the translation column of
        // canvasToWorld.
        const float depth =
            glm::dot(glm::vec3(list.canvasToWorld[3]) - view.position, view.forward);
        if (depth <= 0.0f)
            continue;  // behind the camera
        order.emplace_back(depth, i);
    }
    if (order.empty())
        return 0;
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const int orderA = lists[a.second].sortingOrder;
        const int orderB = lists[b.second].sortingOrder;
        if (orderA != orderB)
            return orderA < orderB;
        if (a.first != b.first)
            return a.first > b.first;
        // std::sort is not stable; the list index settles ties so that equal canvases keep the
        // same order every frame.
        return a.second < b.second;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    int drawn = 0;
    bool bound = false;
    for (const auto& [depth, index] : order) {
        const ui::UiDrawList& list = lists[index];
        const glm::mat4 transform = view.viewProjection * list.canvasToWorld;
        if (!bound) {
            bindQuadShader(shader, transform);
            bound = true;
        } else {
            // Only the matrix differs between canvases; the other uniforms stay as bindQuadShader
            // set them.
            glUniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, glm::value_ptr(transform));
        }
        drawn += drawList(list, false, batch, textures);
    }
    return drawn;
}

}  // namespace engine::render::gl
