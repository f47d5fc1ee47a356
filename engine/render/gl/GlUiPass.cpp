#include "engine/render/gl/GlUiPass.h"

#include <cmath>

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine::render::gl {

int drawUiLists(std::span<const ui::UiDrawList> lists, glm::ivec2 screenSize,
                const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures) {
    int drawn = 0;
    const glm::mat4 pixels = glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y));
    bool bound = false;
    for (const ui::UiDrawList& drawList : lists) {
        const ui::UiDrawList* list = &drawList;
        if (list->batches.empty())
            continue;
        if (!bound) {
            glViewport(0, 0, screenSize.x, screenSize.y);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            shader.program.use();
            glUniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
            glUniform4f(shader.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
            glUniform4f(shader.color, 1.0f, 1.0f, 1.0f, 1.0f);
            glUniform1i(shader.texture, 0);
            glActiveTexture(GL_TEXTURE0);
            bound = true;
        }
        batch.clear();
        for (const ui::UiVertex& v : list->vertices)
            batch.addVertex({{v.position, 0.0f}, v.uv, v.color});
        const auto vertexCount = std::uint32_t(list->vertices.size());
        for (std::uint32_t index : list->indices)
            batch.addIndex(index < vertexCount ? index : 0);
        batch.upload();
        for (const ui::UiBatch& b : list->batches) {
            const std::size_t end = std::size_t(b.firstIndex) + b.indexCount;
            if (b.indexCount == 0 || end > list->indices.size())
                continue;
            if (b.clip.z < 0.0f) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                glScissor(int(std::floor(b.clip.x)), int(std::floor(b.clip.y)),
                          int(std::ceil(b.clip.z)), int(std::ceil(b.clip.w)));
            }
            glBindTexture(GL_TEXTURE_2D, textures.prepare(b.texture));
            batch.drawRange(b.firstIndex, b.indexCount);
            ++drawn;
        }
        batch.clear();
    }
    glDisable(GL_SCISSOR_TEST);
    return drawn;
}

}  // namespace engine::render::gl
