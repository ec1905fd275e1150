/*
 * Keeps the fill share in range, works out an image's natural size in canvas units, and registers
 * its fields and enum names for reflection. The natural size comes from the sprite's pixel
 * rectangle and the canvas's reference density. SetNativeSize writes it into the RectTransform,
 * and layout reads the same figure through preferredSize.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // std::clamp would let a NaN through, so finiteness is tested first; infinity also becomes 0,
    // not 1.
    fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

glm::vec2 Image::preferredSize() const {
    if (!sprite) return glm::vec2(0.f);
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit : 100.f;
    // At 200 pixels per unit against a reference of 100 the density is 2, so 64 pixels measure 32
    // units.
    const float density = sprite->pixelsPerUnit > 0.f ? sprite->pixelsPerUnit / reference : 1.f;
    return sprite->rect.size() / density;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // A stretched rectangle cannot take a fixed size: collapse it onto its anchor.
    rt->anchorMax = rt->anchorMin;
    // With equal anchors, sizeDelta is the whole size.
    rt->sizeDelta = preferredSize();
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"},
                  {engine::ImageType::Sliced, "Sliced"}, {engine::ImageType::Tiled, "Tiled"},
                  {engine::ImageType::Filled, "Filled"});
ENGINE_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
                  {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial90, "Radial90"},
                  {engine::FillMethod::Radial180, "Radial180"}, {engine::FillMethod::Radial360, "Radial360"});

ENGINE_REGISTER_TYPE(engine::Image, "engine::Image") {
    type.Base<engine::Graphic>()
        .Field("sprite", &engine::Image::sprite)
        .Field("type", &engine::Image::type)
        .Field("fillMethod", &engine::Image::fillMethod)
        .Field("fillOrigin", &engine::Image::fillOrigin)
        .Field("fillClockwise", &engine::Image::fillClockwise)
        .Field("fillAmount", &engine::Image::fillAmount)
        .Field("preserveAspect", &engine::Image::preserveAspect);
}
