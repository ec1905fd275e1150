/*
 * Has a camera draw into a texture that matches the raw image's size on screen, once per
 * LateUpdate. CameraTextureSize turns the on-screen size into whole pixels within the limit, and
 * the texture is replaced only when that result differs from its present size. TexturePixels
 * scales the 0..1 uvRect to texture pixels.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Reflect.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(engine::RawImage, "engine::RawImage") {
    type.Base<engine::Graphic>()
        .Field("camera", &engine::RawImage::camera)
        .Field("maxTextureSize", &engine::RawImage::maxTextureSize);
}

namespace engine {

glm::ivec2 CameraTextureSize(glm::vec2 screen, int maxSize) {
    const float limit = static_cast<float>(std::max(1, maxSize));
    float w = std::isfinite(screen.x) ? std::max(screen.x, 1.f) : 1.f;
    float h = std::isfinite(screen.y) ? std::max(screen.y, 1.f) : 1.f;
    const float longest = std::max(w, h);
    if (longest > limit) {
        // Both sides shrink by one factor: 2000 x 500 with a limit of 1000 becomes 1000 x 250.
        w *= limit / longest;
        h *= limit / longest;
    }
    // A very thin shape can round to 0 after shrinking, hence the second floor of 1.
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

Rect RawImage::TexturePixels() const {
    if (!texture) return {};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
}

void RawImage::LateUpdate() {
    Camera* cam = camera.Get();
    RectTransform* rt = rectTransform();
    if (!cam || !rt || !cam->isActiveAndEnabled()) return;
    const glm::ivec2 size = CameraTextureSize(rt->screenRect().size(), maxTextureSize);
    if (!texture || texture->width() != size.x || texture->height() != size.y) {
        texture = std::make_shared<RenderTexture>(size.x, size.y);
        // The camera must be pointed at each new texture, or it would keep the replaced one as its
        // target.
        SetTargetTexture(*cam, texture);
    }
    // Headless runs have no renderer: the texture stays clear.
    Graphics::RenderCamera(*cam, texture.get());
}

}  // namespace engine
