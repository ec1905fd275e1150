/*
 * Turns a screen size into a scale factor, either a fixed one or one taken from the ratios of the
 * screen to a reference resolution. Settings that give no factor fall through to a shared ending,
 * which logs once per component and returns 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // NaN fails the first comparison and infinity the second test, so both end in the fallback
        // below.
        if (scaleFactor > 0.f && std::isfinite(scaleFactor)) return scaleFactor;
    } else if (referenceResolution.x > 0.f && referenceResolution.y > 0.f && screen.x > 0.f &&
               screen.y > 0.f) {
        // A 1080x2400 screen against a 1080x1920 reference gives ratios 1 and 1.25. Expand takes
        // 1, so the whole reference area fits; Shrink takes 1.25, so it fills the height and is
        // wider than the screen.
        const float wr = screen.x / referenceResolution.x;
        const float hr = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                return std::min(wr, hr);
            case ScreenMatchMode::Shrink:
                return std::max(wr, hr);
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
                // Ratios 1 and 4 blended halfway give 2, where a plain average would give 2.5.
                // Both logarithms are defined because the sizes were checked to be positive.
                return std::exp2(std::log2(wr) * (1.f - t) + std::log2(hr) * t);
            }
        }
    }
    if (!reported_) {
        reported_ = true;
        Log::Error("[CanvasScaler] no usable scale (factor " + std::to_string(scaleFactor) + ", reference " +
                   std::to_string(referenceResolution.x) + "x" + std::to_string(referenceResolution.y) +
                   "); using 1 on " + (gameObject() ? name() : std::string("?")));
    }
    return 1.f;
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ScaleMode, {engine::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {engine::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
ENGINE_ENUM_NAMES(engine::ScreenMatchMode,
                  {engine::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {engine::ScreenMatchMode::Expand, "Expand"}, {engine::ScreenMatchMode::Shrink, "Shrink"});

ENGINE_REGISTER_TYPE(engine::CanvasScaler, "engine::CanvasScaler") {
    type.Field("uiScaleMode", &engine::CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &engine::CanvasScaler::scaleFactor)
        .Field("referenceResolution", &engine::CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &engine::CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
}
