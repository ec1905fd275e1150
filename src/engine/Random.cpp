#include "engine/Random.h"

namespace engine {

void RandomSource::InitState(uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 bits even for [INT_MIN, INT_MAX).
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: draws at or above the largest
    // multiple of span are thrown away (fewer than half of them in the worst case).
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float RandomSource::Value() {
    // Exact in double; the one rounding to float is the same everywhere (IEEE 754).
    return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    const double t = static_cast<double>(engine_()) / 4294967295.0;
    const double lo = minInclusive;
    const double hi = maxInclusive;
    const double v = lo + (hi - lo) * t;
    // Rounding to float must not step outside the bounds.
    const float f = static_cast<float>(v);
    const float low = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float high = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return f < low ? low : (f > high ? high : f);
}

RandomSource& Random::Shared() {
    static RandomSource source;
    return source;
}

void Random::InitState(uint32_t seed) {
    Shared().InitState(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
}
float Random::Value() {
    return Shared().Value();
}
uint32_t Random::Seed() {
    return Shared().Seed();
}

}  // namespace engine
