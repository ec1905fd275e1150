// Immediate drawing and rendering on request. DrawMesh queues a mesh for the
// current frame only (after-images, debug shapes): the queue empties when the
// next frame begins. RenderCamera draws through the installed back end.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class Engine;
class RenderBackend;
class RenderTexture;

struct DrawCommand {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 matrix{1.f};
    std::shared_ptr<const Material> material;
    int layer = 0;
};

// The current engine's queue of one-frame draws.
class DrawQueue {
  public:
    explicit DrawQueue(Engine& engine);
    ~DrawQueue();
    std::vector<DrawCommand> commands;

  private:
    Engine& engine_;
    int systemId_ = 0;
};

class Graphics {
  public:
    // Ignored without a mesh or without an engine.
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix,
                         std::shared_ptr<const Material> material, int layer = 0);
    static const std::vector<DrawCommand>& QueuedDraws();

    // The front end installs its renderer; null removes it.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* backend();

    // False when there is no back end (headless) or it failed.
    static bool RenderCamera(const Camera& camera, RenderTexture* target);
};

}  // namespace engine
