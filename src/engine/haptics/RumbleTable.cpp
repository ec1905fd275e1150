/*
 * Turns a haptic request into two motor strengths and a length, either looked up in a fixed table
 * or computed from intensity and sharpness. Both paths depend on their arguments alone. A length
 * of zero means there is nothing to play.
 */
#include "engine/haptics/RumbleTable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Infinity becomes 0 too, not 1, because only finite values are clamped.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// Limiting to [0, 1] first keeps the rounded product within uint16_t; 0.5 gives 32767.5, which
// rounds to 32768.
uint16_t Motor(float strength) {
    return static_cast<uint16_t>(std::lround(Unit(strength) * 65535.f));
}

}  // namespace

Rumble RumbleForPattern(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {0x0000, 0x3000, 20};
        case HapticPattern::Success:
            return {0x4000, 0x8000, 120};
        case HapticPattern::Warning:
            return {0x7000, 0x9000, 160};
        case HapticPattern::Failure:
            return {0xB000, 0xC000, 260};
        case HapticPattern::LightImpact:
            return {0x2000, 0x5000, 30};
        case HapticPattern::MediumImpact:
            return {0x6000, 0x8000, 45};
        case HapticPattern::HeavyImpact:
            return {0xC000, 0xA000, 60};
        case HapticPattern::RigidImpact:
            return {0x3000, 0xE000, 35};
        case HapticPattern::SoftImpact:
            return {0x5000, 0x1800, 40};
        case HapticPattern::None:
            return {};
    }
    return {};
}

Rumble RumbleForContinuous(float intensity, float sharpness, float seconds) {
    const float i = Unit(intensity);
    const float s = Unit(sharpness);
    Rumble r;
    r.low = Motor(i * (1.f - s / 2.f));
    r.high = Motor(i * (1.f + s) / 2.f);
    if (std::isfinite(seconds) && seconds > 0.f) {
        const double ms = std::round(static_cast<double>(seconds) * 1000.0);
        // A positive length must not end up as the 0 that means silence: 0.0002 s is 0.2 ms,
        // rounds to 0 and is raised to 1.
        r.ms = static_cast<uint32_t>(std::clamp(ms, 1.0, 4294967295.0));
    }
    if (r.low == 0 && r.high == 0) r.ms = 0;  // nothing to feel: send nothing
    return r;
}

}  // namespace engine
