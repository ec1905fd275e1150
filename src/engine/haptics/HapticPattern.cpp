/*
 * Turns integers into haptic patterns and patterns into names, keeping no state; the names are
 * string literals, so the returned views never dangle.
 */
#include "engine/haptics/HapticPattern.h"

namespace engine {

std::optional<HapticPattern> HapticPatternFromNumber(int number) {
    // Checking only the two ends works while the enumerators have no gaps and None stays highest:
    // a pattern added as 10 would be refused here.
    if (number < static_cast<int>(HapticPattern::Selection) || number > static_cast<int>(HapticPattern::None))
        return std::nullopt;
    return static_cast<HapticPattern>(number);
}

std::string_view HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::RigidImpact:
            return "RigidImpact";
        case HapticPattern::SoftImpact:
            return "SoftImpact";
        case HapticPattern::None:
            return "None";
    }
    // Reached only by a value cast without the range check, such as 12.
    return "Unknown";
}

}  // namespace engine
