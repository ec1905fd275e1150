/*
 * Bakes two fog gradients into fixed-size ramps and blends their colours over a surface by
 * distance and height. UpdateShader copies the effect's fields into the shader state, which
 * DistanceAt, HeightAt and Apply read, so a changed field has no effect until it runs again.
 */
#include "engine/render/CameraFogEffect.h"

#include <algorithm>

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::CameraFogEffect, "engine::CameraFogEffect") {
    type.Field("distanceGradient", &engine::CameraFogEffect::distanceGradient)
        .Field("heightGradient", &engine::CameraFogEffect::heightGradient)
        .Field("startDistance", &engine::CameraFogEffect::startDistance)
        .Field("endDistance", &engine::CameraFogEffect::endDistance)
        .Field("heightBottom", &engine::CameraFogEffect::heightBottom)
        .Field("heightTop", &engine::CameraFogEffect::heightTop);
}

namespace engine {

namespace {

Color Sample(const std::array<Color, FogShaderState::kRampSize>& ramp, float t) {
    const float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(FogShaderState::kRampSize - 1);
    // Stopping at the second last entry keeps i + 1 in range; at t = 1 the remainder is 1, which
    // yields the last entry.
    const int i = std::min(static_cast<int>(x), FogShaderState::kRampSize - 2);
    return Color::LerpUnclamped(ramp[static_cast<size_t>(i)], ramp[static_cast<size_t>(i + 1)],
                                x - static_cast<float>(i));
}

// Where v lies from `from` to `to`, clamped; a zero-width range is a step.
float Fraction(float v, float from, float to) {
    // Avoids dividing by zero. A range that runs downwards still works below: 8 between 10 and 0
    // gives 0.2.
    if (from == to) return v >= to ? 1.f : 0.f;
    return std::clamp((v - from) / (to - from), 0.f, 1.f);
}

Color Over(Color base, Color fog) {
    // The fog's alpha is the blend weight, and the surface keeps its own alpha.
    Color out = Color::LerpUnclamped(base, fog, std::clamp(fog.a, 0.f, 1.f));
    out.a = base.a;
    return out;
}

}  // namespace

Color FogShaderState::DistanceAt(float distance) const {
    return Sample(distanceRamp, Fraction(distance, startDistance, endDistance));
}

Color FogShaderState::HeightAt(float worldY) const {
    // Runs from top to bottom, so the ramp starts at heightTop and ends at heightBottom.
    return Sample(heightRamp, Fraction(worldY, heightTop, heightBottom));
}

Color FogShaderState::Apply(Color surface, float distance, float worldY) const {
    // Height fog goes on last and so covers the distance fog where it is opaque.
    return Over(Over(surface, DistanceAt(distance)), HeightAt(worldY));
}

CameraFogEffect::CameraFogEffect() {
    distanceGradient.SetKeys({{Color::White(), 0.f}}, {{0.f, 0.f}});
    heightGradient.SetKeys({{Color::White(), 0.f}}, {{0.f, 0.f}});
    UpdateShader();
}

void CameraFogEffect::UpdateShader() {
    for (int i = 0; i < FogShaderState::kRampSize; ++i) {
        // Dividing by the size less one makes the samples include both gradient ends, matching the
        // scale in Sample.
        const float t = static_cast<float>(i) / static_cast<float>(FogShaderState::kRampSize - 1);
        state_.distanceRamp[static_cast<size_t>(i)] = distanceGradient.Evaluate(t);
        state_.heightRamp[static_cast<size_t>(i)] = heightGradient.Evaluate(t);
    }
    state_.startDistance = startDistance;
    state_.endDistance = endDistance;
    state_.heightBottom = heightBottom;
    state_.heightTop = heightTop;
    // Goes up on each rebuild, so a reader can tell new contents by comparing numbers.
    ++state_.revision;
}

}  // namespace engine
