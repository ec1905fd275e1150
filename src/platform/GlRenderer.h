// Draws the render model with OpenGL: the gradient sky, then every mesh of
// the frame lit by the sun and the ambient light and fogged by the camera's
// fog, opaque first, see-through (alpha below 1) after. Render textures are
// drawn through a framebuffer and read back into the engine's RenderTexture.
// World sprites come next, textured and blended, over the meshes, and the
// particles last.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "platform/GlMeshCache.h"
#include "platform/GlParticleRenderer.h"
#include "platform/GlProgram.h"
#include "platform/GlTextureCache.h"

namespace platform {

class GlRenderer : public engine::RenderBackend {
  public:
    GlRenderer() = default;
    ~GlRenderer() override;

    // Needs a current GL context; false (logged) when the shaders fail. The
    // sprite program is compiled at the first world sprite drawn.
    bool Init(bool es);
    // The window's drawable size, for renders without a target.
    void SetWindowSize(int width, int height);

    bool Render(const engine::Camera& camera, engine::RenderTexture* target) override;
    // Draws a gathered frame into the bound framebuffer.
    void Draw(const engine::RenderFrame& frame, int width, int height);
    // A black frame where no camera draws, into the same target a render would use.
    void Clear(int width, int height);

    // Whole frames drawn offscreen (screenshots): binds the renderer's own
    // framebuffer of that size (kept while the size stays); later renders
    // without a target land there too.
    bool BeginOffscreen(int width, int height);
    // RGBA8, bottom row first, from the offscreen framebuffer; ends offscreen mode.
    std::vector<uint8_t> EndOffscreen();

    // Mesh draw calls of the last frame drawn: one per mesh among the opaque
    // items (copies of a mesh are instanced), more where see-through ones interleave.
    int meshDrawsLastFrame() const { return meshDraws_; }
    // Items of the last frame drawn as their far stand-in (see below).
    int standInsLastFrame() const { return standIns_; }
    // Shapes only a few pixels across are drawn as a six-vertex stand-in of
    // their bounds; off, they keep their coarsest own level (comparisons).
    void SetFarStandIns(bool on) { farStandIns_ = on; }

    // Whether a world sprite has been drawn (and its program built).
    bool spriteProgramBuilt() const { return sprite_.valid(); }

    // The sprite pictures, shared with the UI renderer (same context).
    GlTextureCache& textures() { return textures_; }

  private:
    void DrawSky(const engine::RenderFrame& frame);
    void DrawItems(const engine::RenderFrame& frame, bool transparent);
    void DrawSprites(const engine::RenderFrame& frame);
    const std::shared_ptr<const engine::Mesh>* StandInFor(const std::shared_ptr<const engine::Mesh>& full);
    const std::shared_ptr<const engine::Mesh>* ChooseMesh(const engine::RenderFrame& frame,
                                                          const engine::RenderItem& item);
    bool EnsureTarget(int width, int height);

    GlProgram surface_, sky_, sprite_;
    GlMeshCache meshes_;
    GlParticleRenderer particles_;
    GlTextureCache textures_;
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint emptyVao_ = 0;
    // Per-instance model matrices and tints of the pass being drawn.
    struct Instance {
        float model[16];
        float tint[4];
        float normal[9];
    };
    std::vector<Instance> instances_;
    int meshDraws_ = 0;
    struct PassItem {
        const engine::RenderItem* item;
        const std::shared_ptr<const engine::Mesh>* mesh;  // the full mesh or its coarse stand-in
        float distance;                                   // from the camera to the item's origin
        float groupDistance;                              // the nearest distance among the items of its mesh
    };
    std::vector<PassItem> passItems_;
    std::unordered_map<const engine::Mesh*, float> nearestOfMesh_;
    // Shapes this small on screen (radius in pixels) are drawn coarse, and a
    // quarter of that, coarser still.
    static constexpr float kCoarseBelowPixels = 40.f;
    // Below this radius on screen even the outline level is mostly vertex
    // work for the software renderer: the stand-in takes over.
    static constexpr float kStandInBelowPixels = 6.f;
    struct StandIn {
        std::weak_ptr<const engine::Mesh> source;  // the address may come back for another mesh
        uint64_t revision = 0;                     // of the source when the stand-in was made
        std::shared_ptr<const engine::Mesh> mesh;
    };
    std::unordered_map<const engine::Mesh*, StandIn> standInOf_;
    bool farStandIns_ = true;
    int standIns_ = 0;
    struct MeshExtent {
        glm::vec3 center;
        float radius;
    };
    std::unordered_map<const engine::Mesh*, MeshExtent> meshRadius_;
    int viewportHeight_ = 1;
    GLuint instanceVbo_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    int windowWidth_ = 1, windowHeight_ = 1;
    struct Offscreen {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    } offscreen_;
    GLuint screenFbo_ = 0;  // where renders without a target go: 0 is the window
};

}  // namespace platform
