// The scene-wide look in force (EnvironmentLook: sky, ambient light, fog).
// One per engine; a scene sets it through a SceneEnvironment.
#pragma once

#include "engine/Color.h"
#include "engine/render/EnvironmentLook.h"
#include "engine/render/Material.h"

namespace engine {

class Engine;

class RenderSettings : public EnvironmentLook {
  public:
    // The gradient sky's properties (shader "Skybox/Gradient"): colour straight
    // up, at the horizon and straight down, and how sharply the sky and the
    // ground blend into the horizon colour.
    static constexpr const char* kSkyColor = "_SkyColor";
    static constexpr const char* kHorizonColor = "_HorizonColor";
    static constexpr const char* kGroundColor = "_GroundColor";
    static constexpr const char* kExponent1 = "_Exponent1";
    static constexpr const char* kExponent2 = "_Exponent2";

    explicit RenderSettings(Engine&) {}
    RenderSettings() = default;

    // The current engine's settings (a process-wide fallback with no engine).
    static RenderSettings& Get();
};

// The sky colour seen along a world direction, as the sky shader computes it
// (kept here so the look can be checked without a GPU).
Color EvaluateGradientSky(const Material& sky, float directionY);

}  // namespace engine
