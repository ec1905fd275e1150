// A sprite standing in the world: a flat picture on its object's X-Y plane,
// facing along the object's forward axis, sized by the sprite's pixels over
// its pixels per unit and placed by the sprite's pivot. Drawn after the opaque
// meshes, blended, tinted by `color`.
#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    std::shared_ptr<Sprite> sprite;  // none draws nothing
    Color color = Color::White();
    bool flipX = false, flipY = false;

    // The quad in the object's local units (lower-left corner and size); empty
    // without a sprite.
    Rect localBounds() const;

    // Joins and leaves the engine's live list that each frame is collected from.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
