/*
 * Evaluates a colour ramp from two independent key lists and registers the key and gradient types
 * for reflection. Evaluate runs BlendKeys once for colour and once for alpha, so the lists may
 * differ in length and key times, then joins the two results.
 */
#include "engine/animation/Gradient.h"

#include <cmath>

#include "engine/Reflect.h"

namespace engine {

namespace {

// The keys just at-or-before and just at-or-after `time`, by time, whatever the
// order of the list; then the blend between their values.
template <class Key, class Value, class Blend>
Value BlendKeys(const std::vector<Key>& keys, float time, Value fallback, Value (*valueOf)(const Key&),
                Blend blend) {
    if (keys.empty()) return fallback;
    const Key* before = nullptr;
    const Key* after = nullptr;
    // On equal times, before takes the last key listed and after the first. With red then blue
    // both at 0.5, the ramp approaches red from below and is blue from 0.5 on.
    for (const Key& k : keys) {
        if (k.time <= time && (!before || k.time >= before->time)) before = &k;
        if (k.time >= time && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return valueOf(*after);
    if (!after) return valueOf(*before);
    const float span = after->time - before->time;
    // This is the case of a time exactly on a key; it avoids dividing by zero below.
    if (span <= 0.f) return valueOf(*before);
    // Keys at 0.2 and 0.6 with time 0.3 give a blend of 0.25.
    return blend(valueOf(*before), valueOf(*after), (time - before->time) / span);
}

Color ColorOf(const GradientColorKey& k) {
    return k.color;
}
float AlphaOf(const GradientAlphaKey& k) {
    return k.alpha;
}

}  // namespace

void Gradient::Describe(TypeBuilder<Gradient>& type) {
    type.Field("colorKeys", &Gradient::colorKeys_).Field("alphaKeys", &Gradient::alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    // NaN fails every comparison in BlendKeys, which would leave both key pointers null before one
    // is dereferenced.
    if (std::isnan(time)) time = 0.f;
    const Color rgb = BlendKeys(colorKeys_, time, Color::White(), &ColorOf,
                                [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
    const float alpha =
        BlendKeys(alphaKeys_, time, 1.f, &AlphaOf, [](float a, float b, float t) { return a + (b - a) * t; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

// Both lists are replaced together, so changing one means passing the other again.
void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::GradientColorKey, "engine::GradientColorKey") {
    type.Field("color", &engine::GradientColorKey::color).Field("time", &engine::GradientColorKey::time);
}
ENGINE_REGISTER_TYPE(engine::GradientAlphaKey, "engine::GradientAlphaKey") {
    type.Field("alpha", &engine::GradientAlphaKey::alpha).Field("time", &engine::GradientAlphaKey::time);
}
// The key lists are private, so registration goes through the static member, which can reach them.
ENGINE_REGISTER_TYPE(engine::Gradient, "engine::Gradient") {
    engine::Gradient::Describe(type);
}
