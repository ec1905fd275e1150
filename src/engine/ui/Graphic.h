// Base of everything a canvas draws (images, texts). A graphic with
// raycastTarget set is what the pointer can hit.
#pragma once

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color drawnColor() const;

    // True when the screen point (pixels) falls inside this graphic: directly
    // on an overlay canvas, through the main camera on a world-space one.
    virtual bool Raycast(glm::vec2 screenPoint) const;

    // Size the layout asks for when nothing else decides (0 = no opinion).
    virtual glm::vec2 preferredSize() const { return glm::vec2(0.f); }
};

}  // namespace engine
