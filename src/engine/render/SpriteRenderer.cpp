/*
 * Works out a sprite's quad from its pixel size and pivot, and keeps the live list in step with
 * the enabled state.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/Reflect.h"
#include "engine/detail/LiveList.h"

ENGINE_REGISTER_TYPE(engine::SpriteRenderer, "engine::SpriteRenderer") {
    type.Field("sprite", &engine::SpriteRenderer::sprite)
        .Field("color", &engine::SpriteRenderer::color)
        .Field("flipX", &engine::SpriteRenderer::flipX)
        .Field("flipY", &engine::SpriteRenderer::flipY);
}

namespace engine {

Rect SpriteRenderer::localBounds() const {
    if (!sprite || sprite->pixelsPerUnit <= 0.f) return {};
    const glm::vec2 size = sprite->rect.size() / sprite->pixelsPerUnit;
    // Puts the pivot at the object's origin: 100 x 50 pixels at 100 per unit with pivot (0.5, 0)
    // start at (-0.5, 0) and measure 1 x 0.5.
    const glm::vec2 min = -sprite->pivot * size;
    return {min.x, min.y, size.x, size.y};
}

void SpriteRenderer::OnEnable() {
    Live<SpriteRenderer>::Enter(this);
}

void SpriteRenderer::OnDisable() {
    Live<SpriteRenderer>::Leave(this);
}

}  // namespace engine
