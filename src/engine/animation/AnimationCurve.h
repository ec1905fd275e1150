// A keyed float curve with Hermite segments, as the editor draws them: tweens
// read easing from it, clips read poses from it. Outside its keys it holds the
// first or last value.
#pragma once

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    // Slopes (value per second) arriving at and leaving the key. An infinite
    // out-tangent (or in-tangent of the next key) holds the value as a step.
    float inTangent = 0.f;
    float outTangent = 0.f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.f, float out = 0.f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// In templates and assets a curve is {"keys": [[time, value, in, out], ...]};
// a key may also be [time, value] (flat) or {"time": t, "value": v, ...}.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index, or -1 when a key
    // already sits at that time (the curve is left unchanged).
    int AddKey(const Keyframe& key);
    // A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Number of keys (the editor's name for it); see duration() for time.
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Time from the first key to the last (0 with fewer than two keys).
    float duration() const;
    float lastKeyTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

    // Registers the curve's fields with the type registry.
    static void Describe(TypeBuilder<AnimationCurve>& type);

  private:
    std::vector<Keyframe> keys_;  // always in ascending time order
};

}  // namespace engine
