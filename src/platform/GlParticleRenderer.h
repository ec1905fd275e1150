// Draws the frame's particle batches: one instanced draw per system, quads
// facing the camera (or stretched along their motion, or flat on the ground)
// or small meshes, additive or alpha blended, depth-tested but not writing
// depth. Runs after the see-through meshes, with the GL state it finds.
#pragma once

#include <vector>

#include "engine/render/RenderFrame.h"
#include "platform/GlMeshCache.h"
#include "platform/GlProgram.h"

namespace platform {

class GlParticleRenderer {
  public:
    GlParticleRenderer() = default;
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    // Needs a current GL context; false (logged) when the shaders fail.
    bool Init(bool es);
    // Leaves blending on, depth writes off and no vertex array bound.
    void Draw(const engine::RenderFrame& frame, GlMeshCache& meshes);

  private:
    void BindInstances(size_t offsetBytes);

    GlProgram program_;
    GLuint quadVao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    struct Instance {
        float place[4];
        float color[4];
        float motion[4];
    };
    std::vector<Instance> instances_;
};

}  // namespace platform
