/*
 * Reads, edits and samples keyed float curves. JSON passes through the two codecs, which check
 * each key and sort the list, while curves built in code pass through the constructor, which sorts
 * as well. AddKey inserts in place, so keys_ stays in ascending time order, and Evaluate depends
 * on that order for its binary search. Sampling finds the two keys around a time and blends them
 * with a cubic Hermite polynomial.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Reflect.h"

namespace engine {

namespace {

// `out` may already be overwritten when this returns false, so callers read into a scratch key.
bool ReadKeyNumber(const Json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return std::isfinite(out);
}

// Looks at time alone: keys at the same time count as equal, and a stable sort keeps them in their
// given order.
bool TimeBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

// Keys are usually written as compact arrays, so they get their own reader
// rather than the record one.
template <>
struct FieldCodec<Keyframe> {
    static bool Load(Keyframe& key, const Json& v, FieldContext& ctx, std::string_view field) {
        Keyframe k;
        bool ok = false;
        // Three elements are refused, since one tangent alone would be ambiguous. With two, the
        // tangents keep their default of 0.
        if (v.is_array() && (v.size() == 2 || v.size() == 4)) {
            ok = ReadKeyNumber(v[0], k.time) && ReadKeyNumber(v[1], k.value);
            if (ok && v.size() == 4)
                ok = ReadKeyNumber(v[2], k.inTangent) && ReadKeyNumber(v[3], k.outTangent);
        } else if (v.is_object() && v.contains("time") && v.contains("value")) {
            ok = ReadKeyNumber(v["time"], k.time) && ReadKeyNumber(v["value"], k.value);
            if (ok && v.contains("inTangent")) ok = ReadKeyNumber(v["inTangent"], k.inTangent);
            if (ok && v.contains("outTangent")) ok = ReadKeyNumber(v["outTangent"], k.outTangent);
        }
        if (!ok) {
            ctx.Report(
                field,
                "expected a key [time, value] or [time, value, inTangent, outTangent] of finite numbers");
            return false;
        }
        // Assigned after all checks, so a refused key leaves the caller's key untouched.
        key = k;
        return true;
    }
    static void Copy(const Keyframe& s, Keyframe& t, const CopyMap&) { t = s; }
    static Json Save(const Keyframe& k) { return Json::array({k.time, k.value, k.inTangent, k.outTangent}); }
};

// A key list drops the keys it cannot read and comes out in time order,
// whatever order the file lists them in.
template <>
struct FieldCodec<std::vector<Keyframe>> {
    static bool Load(std::vector<Keyframe>& keys, const Json& v, FieldContext& ctx, std::string_view field) {
        if (!v.is_array()) {
            ctx.Report(field, "expected an array of keys");
            return false;
        }
        std::vector<Keyframe> read;
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            Keyframe k;
            if (FieldCodec<Keyframe>::Load(k, v[i], ctx, std::string(field) + "[" + std::to_string(i) + "]"))
                read.push_back(k);
            else
                ok = false;
        }
        std::stable_sort(read.begin(), read.end(), TimeBefore);
        // The readable keys replace the old list even when others failed; the false result tells
        // the caller that some were dropped.
        keys = std::move(read);
        return ok;
    }
    static void Copy(const std::vector<Keyframe>& s, std::vector<Keyframe>& t, const CopyMap&) { t = s; }
    static Json Save(const std::vector<Keyframe>& keys) {
        Json a = Json::array();
        for (const Keyframe& k : keys) a.push_back(FieldCodec<Keyframe>::Save(k));
        return a;
    }
};

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& type) {
    type.Field("keys", &AnimationCurve::keys_);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), TimeBefore);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // From (1, 0) to (3, 4) the span is 2 and the slope 2 per second. A zero span gets slope 0
    // instead of a division by zero.
    const float slope = span != 0.f ? (valueEnd - valueStart) / span : 0.f;
    return AnimationCurve({{timeStart, valueStart, 0.f, slope}, {timeEnd, valueEnd, slope, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN fails both comparisons below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; the segment is [next - 1, next].
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // The end checks put `time` strictly between the first and last key, so `next` is neither
    // begin() nor end().
    const Keyframe& a = *std::prev(next);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    // An infinite slope would turn the polynomial into infinity or NaN, so the segment holds its
    // left value until the next key's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    // `s` runs from 0 to 1 over the segment. Tangents are per second, hence the factor `span`
    // below. For Linear from (1, 0) to (3, 4) at time 2, s is 0.5 and the weights are 0.5, 0.125,
    // 0.5 and -0.125, giving 0 + 0.5 + 2 - 0.5 = 2.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Also returns -1 for a time that is not finite, as NaN would break the ordering. With keys at 0,
// 1 and 2, adding one at 1.5 returns 2, and the key formerly at index 2 moves to 3.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, TimeBefore);
    if (at != keys_.end() && at->time == key.time) return -1;
    // Taken before the insert, which invalidates `at`.
    const auto index = std::distance(keys_.begin(), at);
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::duration() const {
    return keys_.size() < 2 ? 0.f : keys_.back().time - keys_.front().time;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AnimationCurve, "engine::AnimationCurve") {
    engine::AnimationCurve::Describe(type);
}
