// A picture on a canvas taken straight from a render texture (a camera's view,
// such as a turning 3D preview), tinted by the colour. With `camera` set, the
// raw image has that camera draw into a texture of its own on-screen size once
// a frame, after the animation has posed the scene; without one it shows
// whatever texture it is given. `uvRect` is the part of the texture shown, in
// 0..1 of its size, origin bottom-left.
#pragma once

#include <memory>

#include "engine/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;

class RawImage : public Graphic {
  public:
    std::shared_ptr<RenderTexture> texture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};
    Ref<Camera> camera;
    // The longest side a camera's texture is given, in pixels.
    int maxTextureSize = 1024;

    void LateUpdate() override;

    // The texture's pixels `uvRect` names (zero size without a texture).
    Rect TexturePixels() const;
};

// The size a camera's texture takes for a rectangle of `screen` pixels:
// rounded, at least 1, the longer side at most `maxSize`, the shape kept.
glm::ivec2 CameraTextureSize(glm::vec2 screen, int maxSize);

}  // namespace engine
