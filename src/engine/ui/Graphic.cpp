/*
 * Finds the rectangle and canvas a graphic belongs to, fades its colour by the canvas groups over
 * it, and hit-tests a screen point in the rectangle's local space.
 */
#include "engine/ui/Graphic.h"

#include "engine/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Color Graphic::drawnColor() const {
    Color c = color;
    // Works on a copy, so the stored colour keeps its own alpha and repeated calls do not fade it
    // further.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    glm::vec2 local;
    return rt && rt->ScreenPointToLocalPoint(screenPoint, local) && rt->rect().Contains(local);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Graphic, "engine::Graphic") {
    type.Field("color", &engine::Graphic::color).Field("raycastTarget", &engine::Graphic::raycastTarget);
}
