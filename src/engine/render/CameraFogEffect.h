// The camera's fog: a colour ramp over distance from the camera and another
// over world height, each blended over the scene by its alpha (a ramp from
// alpha 0 to 1 is fog that thickens with distance, or toward the ground).
// Editing the gradients changes nothing on screen until UpdateShader() bakes
// them, which is how the stage's colour transitions drive it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/animation/Gradient.h"

namespace engine {

// What the renderer reads: both ramps sampled at evenly spaced times.
struct FogShaderState {
    static constexpr int kRampSize = 64;
    std::array<Color, kRampSize> distanceRamp{};
    std::array<Color, kRampSize> heightRamp{};
    float startDistance = 0.f;
    float endDistance = 300.f;
    float heightBottom = -5.f;  // full height fog at and below
    float heightTop = 15.f;     // none at and above
    uint64_t revision = 0;

    // The ramp colour at a distance / world height, as the shader samples it.
    Color DistanceAt(float distance) const;
    Color HeightAt(float worldY) const;
    // The final colour of a surface colour seen at that distance and height.
    Color Apply(Color surface, float distance, float worldY) const;
};

class CameraFogEffect : public Component {
  public:
    // A new effect has no fog: both ramps start fully transparent (an empty
    // Gradient would read as opaque white and paint the whole view).
    CameraFogEffect();

    Gradient distanceGradient;
    Gradient heightGradient;
    float startDistance = 0.f;
    float endDistance = 300.f;
    float heightBottom = -5.f;
    float heightTop = 15.f;

    // Bakes the gradients and ranges into the shader state.
    void UpdateShader();
    const FogShaderState& shaderState() const { return state_; }

    void Awake() override { UpdateShader(); }

  private:
    FogShaderState state_;
};

}  // namespace engine
