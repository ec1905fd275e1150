// A camera's own render target. With one set, the camera draws into that
// texture instead of the window (a screenshot, a shop preview).
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;

// Kept in a small component beside the camera.
class CameraTargetTexture : public Component {
  public:
    std::shared_ptr<RenderTexture> texture;
};

std::shared_ptr<RenderTexture> TargetTexture(const Camera& camera);
// Null clears it.
void SetTargetTexture(Camera& camera, std::shared_ptr<RenderTexture> texture);

}  // namespace engine
