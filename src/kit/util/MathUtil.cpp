#include "kit/util/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Quillnest::Util {

namespace {
// Equal within a millionth of the larger size. Purely relative, so bounds that
// are small but apart (0 and 1e-7) still make a range; only bounds that are
// exactly equal meet a tolerance of 0, which keeps 0..0 from dividing by zero.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <= 1e-6f * std::max(std::fabs(a), std::fabs(b));
}
}  // namespace

float MathUtil::Calc_Percent_Between_A_and_B(float a, float b, float factor) {
    if (Approximately(a, b)) return factor < a ? 0.f : 1.f;
    return std::clamp((factor - a) / (b - a), 0.f, 1.f);
}

float MathUtil::Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue) {
    return aValue + (bValue - aValue) * Calc_Percent_Between_A_and_B(a, b, factor);
}

float MathUtil::SqrDistance(const glm::vec3& x, const glm::vec3& y) {
    const glm::vec3 d = y - x;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace Quillnest::Util
