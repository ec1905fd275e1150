#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
    if (Engine* e = Engine::Current()) return e->Service<RenderSettings>();
    static RenderSettings fallback;
    return fallback;
}

Color EvaluateGradientSky(const Material& sky, float directionY) {
    const float y = std::clamp(directionY, -1.f, 1.f);
    const Color horizon = sky.GetColor(RenderSettings::kHorizonColor);
    // Exponents of 0 or less would make the whole half a flat colour; keep a
    // small positive floor so the horizon band always exists.
    const float up = std::pow(std::max(y, 0.f), std::max(sky.GetFloat(RenderSettings::kExponent1), 0.01f));
    const float down = std::pow(std::max(-y, 0.f), std::max(sky.GetFloat(RenderSettings::kExponent2), 0.01f));
    Color c = Color::LerpUnclamped(horizon, sky.GetColor(RenderSettings::kSkyColor), up);
    c = Color::LerpUnclamped(c, sky.GetColor(RenderSettings::kGroundColor), down);
    c.a = 1.f;
    return c;
}

}  // namespace engine
