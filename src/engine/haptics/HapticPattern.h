// The one-shot vibration patterns a haptics output knows, by the numbers the
// game passes around: feedback for a choice, an outcome, or an impact of some
// weight. 9 (None) is a real pattern that feels like nothing.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class HapticPattern : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// The pattern with this number; nothing for numbers outside 0..9.
std::optional<HapticPattern> HapticPatternFromNumber(int number);
std::string_view HapticPatternName(HapticPattern pattern);

}  // namespace engine
