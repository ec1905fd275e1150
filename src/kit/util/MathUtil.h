// Where a value lies between two bounds, as a clamped fraction, and values
// mapped through that fraction (the coin counter's count-up uses it).
#pragma once

#include <glm/glm.hpp>

namespace Quillnest::Util {

struct MathUtil {
    // (factor - a) / (b - a) clamped to 0..1, falling when b < a. Equal bounds
    // give 0 below them and 1 at or above.
    static float Calc_Percent_Between_A_and_B(float a, float b, float factor);
    // aValue + (bValue - aValue) * that fraction.
    static float Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue);
    static float SqrDistance(const glm::vec3& x, const glm::vec3& y);
};

}  // namespace Quillnest::Util
