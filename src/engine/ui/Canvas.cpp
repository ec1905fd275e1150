#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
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
    std::vector<Canvas*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (const Ref<Canvas>& c : e->Service<CanvasList>().canvases)
        if (c) out.push_back(c.Get());
    return out;
}

void Canvas::OnEnable() {
    Engine* e = Engine::Current();
    if (!e) return;
    e->Service<EventSystem>();
    auto& list = e->Service<CanvasList>().canvases;
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    list.push_back(this);
}

void Canvas::OnDisable() {
    Engine* e = Engine::Current();
    if (!e) return;
    auto& list = e->Service<CanvasList>().canvases;
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::RenderMode::WorldSpace, "WorldSpace"});

ENGINE_REGISTER_TYPE(engine::Canvas, "engine::Canvas") {
    type.Field("renderMode", &engine::Canvas::renderMode)
        .Field("sortingOrder", &engine::Canvas::sortingOrder)
        .Field("referencePixelsPerUnit", &engine::Canvas::referencePixelsPerUnit);
}
