/*
 * Answers where a canvas sits among nested canvases and how its units map to screen pixels. Scale
 * questions first climb to the outermost canvas, then go to the scaler beside it, with the screen
 * size that the current engine's input device reports. Enabling and disabling a canvas enter it in
 * and remove it from the live list, which the event system walks for layout and hit tests.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    // The climb goes on after a match, so the outermost canvas wins; with none above, the answer
    // is this canvas.
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    // A world-space root has a factor of 1 even when a scaler sits next to it.
    if (root->renderMode == RenderMode::WorldSpace) return 1.f;
    const CanvasScaler* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screenSize()) : 1.f;
}

glm::vec2 Canvas::screenSize() {
    Engine* e = Engine::Current();
    if (!e) return {InputDevice::kDefaultScreenWidth, InputDevice::kDefaultScreenHeight};
    const InputDevice& input = e->Service<InputDevice>();
    return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    return Live<Canvas>::Items();
}

void Canvas::OnEnable() {
    Engine* e = Engine::Current();
    if (!e) return;
    e->Service<EventSystem>();
    Live<Canvas>::Enter(this);
}

void Canvas::OnDisable() {
    Live<Canvas>::Leave(this);
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::RenderMode::WorldSpace, "WorldSpace"});

ENGINE_REGISTER_TYPE(engine::Canvas, "engine::Canvas") {
    type.Field("renderMode", &engine::Canvas::renderMode)
        .Field("sortingOrder", &engine::Canvas::sortingOrder)
        .Field("referencePixelsPerUnit", &engine::Canvas::referencePixelsPerUnit);
}
