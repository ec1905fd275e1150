/*
 * Makes the pieces the ad overlays are put together from: a canvas that scales with the screen
 * and, below it, rectangles placed by anchors. MakeImage and MakeText both go through MakeRect and
 * add one component to the object it made, so the placement rules stay in one place. Nothing here
 * remembers what it creates; the caller has to keep the canvas and destroy it.
 */
#include "app/ads/AdUiBuilder.h"

#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quillnest::Ads::AdUi {

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = REFERENCE_RESOLUTION;
    // The whole reference frame stays on screen: the height decides in a wide
    // window, the width in a phone taller than the reference, so the card and
    // the banner show whole at every shape.
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    engine::DontDestroyOnLoad(go);
    return go;
}

engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, float inset) {
    // Created in the parent's own scene, so that the parts belong with a canvas that outlives
    // scene loads.
    engine::GameObject* go = engine::GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = {0.f, 0.f};
    // sizeDelta is added to the span between the anchors, so the inset comes off both sides:
    // full-width anchors in a parent 200 wide with an inset of 10 give 180. When both anchors are
    // the same point and the inset is 0, the rectangle has no size until the caller sets one.
    rt->sizeDelta = {-2.f * inset, -2.f * inset};
    return rt;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, engine::Color color) {
    auto* image = MakeRect(parent, name, anchorMin, anchorMax)->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, const std::string& text, float fontSize, engine::Color color,
                       engine::TextAlignment alignment) {
    auto* label = MakeRect(parent, name, anchorMin, anchorMax)->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

engine::Color Hex(const char* sixDigits) {
    // Takes the digits without the "#". Text that does not parse gives white instead of an error.
    return engine::Color::FromHtml(std::string("#") + sixDigits).value_or(engine::Color::White());
}

}  // namespace Quillnest::Ads::AdUi
