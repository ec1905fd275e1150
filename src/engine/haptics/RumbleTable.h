// How a vibration request feels on a two-motor rumble (a game controller's):
// the strength of the low-frequency (heavy, dull) motor and of the
// high-frequency (light, sharp) motor, 0..65535, for a number of milliseconds.
//
// One-shot patterns:
//
//   pattern        low     high    ms   feel
//   0 Selection    0x0000  0x3000   20  a faint tick
//   1 Success      0x4000  0x8000  120  a firm, bright buzz
//   2 Warning      0x7000  0x9000  160  stronger and longer
//   3 Failure      0xB000  0xC000  260  the strongest and longest outcome
//   4 LightImpact  0x2000  0x5000   30  a short light tap
//   5 MediumImpact 0x6000  0x8000   45  a clear knock
//   6 HeavyImpact  0xC000  0xA000   60  a heavy thud
//   7 RigidImpact  0x3000  0xE000   35  hard and sharp, little body
//   8 SoftImpact   0x5000  0x1800   40  a dull, padded bump
//   9 None         0x0000  0x0000    0  nothing (no rumble is sent)
//
// Continuous vibration of intensity i and sharpness s (both clamped to [0, 1];
// a non-number counts as 0): low = i * (1 - s / 2), high = i * (1 + s) / 2, both
// times 65535; sharper means more of the high motor. Its length is the seconds
// rounded to milliseconds, at most 0xFFFFFFFF; a non-finite or non-positive
// length gives 0 ms (nothing is sent).
#pragma once

#include <cstdint>

#include "engine/haptics/HapticPattern.h"

namespace engine {

struct Rumble {
    uint16_t low = 0;
    uint16_t high = 0;
    uint32_t ms = 0;  // 0: send nothing

    friend bool operator==(const Rumble&, const Rumble&) = default;
};

Rumble RumbleForPattern(HapticPattern pattern);
Rumble RumbleForContinuous(float intensity, float sharpness, float seconds);

}  // namespace engine
