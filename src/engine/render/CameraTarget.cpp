/*
 * Stores a camera's render target in a component on the same object, created the first time a
 * non-null texture is set.
 */
#include "engine/render/CameraTarget.h"

#include "engine/Camera.h"

namespace engine {

std::shared_ptr<RenderTexture> TargetTexture(const Camera& camera) {
    const auto* holder = camera.GetComponent<CameraTargetTexture>();
    return holder ? holder->texture : nullptr;
}

void SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> texture) {
    auto* holder = camera.GetComponent<CameraTargetTexture>();
    if (!holder) {
        // Clearing a camera that has no holder must not add one.
        if (!texture) return;
        holder = camera.gameObject()->AddComponent<CameraTargetTexture>();
    }
    holder->texture = std::move(texture);
}

}  // namespace engine
