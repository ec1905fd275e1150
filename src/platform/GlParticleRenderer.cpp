/*
 * Draws particles by flattening a frame's batches into one instance buffer and issuing an
 * instanced draw per batch from its own slice. Init builds the program and a two-triangle quad;
 * Draw pairs that quad, or a mesh bound through the shared GlMeshCache, with the slice
 * BindInstances selects. Draw walks the batches twice, first to fill the buffer and then to draw,
 * and both walks must keep the same order for the slices to match.
 */
#include "platform/GlParticleRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/GlParticleShaders.h"

namespace platform {

GlParticleRenderer::~GlParticleRenderer() {
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GlParticleRenderer::Init(bool es) {
    if (!program_.Build(shaders::kParticleVertex, shaders::kParticleFragment, es, "particle")) return false;
    // Spans [-1, 1]; the vertex shader multiplies by half the particle size, so a plain quad is
    // size units across. Only positions are stored, since the shader uses normal and vertex colour
    // in mesh mode alone.
    const float corners[6 * 3] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

// Points attributes 3..5 of the bound vertex array at one batch's slice of
// the instance buffer. Mesh vertex arrays are shared with the mesh pass, which
// points the same slots at its own data before each of its draws.
void GlParticleRenderer::BindInstances(size_t offsetBytes) {
    // glVertexAttribPointer records the buffer bound here. Each attribute is one four-float member
    // of Instance, 16 bytes after the last, so k = 2 reads motion at byte 32; the divisor of 1
    // moves on once per particle, not per vertex.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetBytes + k * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + k, 1);
    }
}

void GlParticleRenderer::Draw(const engine::RenderFrame& frame, GlMeshCache& meshes) {
    if (frame.particles.empty() || !program_.valid()) return;
    instances_.clear();
    for (const engine::ParticleBatch& batch : frame.particles) {
        for (const engine::ParticleInstance& p : batch.instances) {
            instances_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                                  {p.color.r, p.color.g, p.color.b, p.color.a},
                                  {p.velocity.x, p.velocity.y, p.velocity.z, p.rotation}});
        }
    }
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);

    program_.Use();
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The camera's axes in the world are the rows of the view's rotation.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(frame.view));
    glUniform3fv(program_.Uniform("uCameraRight"), 1, glm::value_ptr(toWorld[0]));
    glUniform3fv(program_.Uniform("uCameraUp"), 1, glm::value_ptr(toWorld[1]));
    glUniform3fv(program_.Uniform("uCameraForward"), 1, glm::value_ptr(toWorld[2]));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);

    size_t first = 0;
    for (const engine::ParticleBatch& batch : frame.particles) {
        const size_t count = batch.instances.size();
        // first moves on even for a batch that is then skipped, because its particles still take
        // up room in the buffer: batches of 10, 0 and 5 start at 0, 10 and 10.
        const size_t start = first;
        first += count;
        if (count == 0) continue;
        const bool isMesh = batch.renderMode == engine::ParticleRenderMode::Mesh;
        GLsizei vertices = 6;
        if (isMesh) {
            if (!batch.mesh || (vertices = meshes.Bind(batch.mesh)) <= 0) continue;
        } else {
            glBindVertexArray(quadVao_);
        }
        // Writes into whichever vertex array is bound, so the quad or the mesh has to be bound
        // before this.
        BindInstances(start * sizeof(Instance));
        // The enum values go to the shader as they are, so their order must match the uMode and
        // uShape numbers there.
        glUniform1i(program_.Uniform("uMode"), static_cast<int>(batch.renderMode));
        glUniform1i(program_.Uniform("uShape"), static_cast<int>(batch.quadShape));
        glUniform1f(program_.Uniform("uStretch"), batch.stretch);
        glUniformMatrix3fv(program_.Uniform("uOrientation"), 1, GL_FALSE, glm::value_ptr(batch.orientation));
        if (batch.blend == engine::ParticleBlend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (isMesh)
            glDrawElementsInstanced(GL_TRIANGLES, vertices, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
        else
            glDrawArraysInstanced(GL_TRIANGLES, 0, vertices, static_cast<GLsizei>(count));
    }
    // Puts back the blend function an additive batch may have changed.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

}  // namespace platform
