#include "engine/render/Graphics.h"

#include "engine/Engine.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
RenderBackend* gBackend = nullptr;
}

DrawQueue::DrawQueue(Engine& engine) : engine_(engine) {
    // Cleared as the next frame begins, so the front end's Render phase (the
    // last of the frame) and anything rendering on request in between still
    // see this frame's draws.
    systemId_ = engine_.AddSystem(FramePhase::Input, [this] { commands.clear(); });
}

DrawQueue::~DrawQueue() {
    engine_.RemoveSystem(systemId_);
}

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const glm::mat4& matrix,
                        std::shared_ptr<const Material> material, int layer) {
    Engine* engine = Engine::Current();
    if (!engine || !mesh) return;
    engine->Service<DrawQueue>().commands.push_back({std::move(mesh), matrix, std::move(material), layer});
}

const std::vector<DrawCommand>& Graphics::QueuedDraws() {
    static const std::vector<DrawCommand> none;
    Engine* engine = Engine::Current();
    if (!engine) return none;
    DrawQueue* queue = engine->FindService<DrawQueue>();
    return queue ? queue->commands : none;
}

void Graphics::SetBackend(RenderBackend* backend) {
    gBackend = backend;
}
RenderBackend* Graphics::backend() {
    return gBackend;
}

bool Graphics::RenderCamera(const Camera& camera, RenderTexture* target) {
    return gBackend && gBackend->Render(camera, target);
}

}  // namespace engine
