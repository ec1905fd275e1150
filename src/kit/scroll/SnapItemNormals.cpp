/*
 * Turns layout widths into scroll positions between 0 and 1, then finds the entry closest to a
 * given position.
 */
#include "kit/scroll/SnapItemNormals.h"

#include <cmath>

namespace Quillnest::UI {
namespace {

// Layout sizes are whole or half units; this absorbs float error in the sums
// without letting a real step past the end through.
constexpr float kWidthTolerance = 0.01f;

}  // namespace

std::vector<float> ComputeItemNormals(float contentWidth, float viewportWidth, float itemWidth, float spacing,
                                      float padding) {
    std::vector<float> normals;
    const float step = itemWidth + spacing;
    if (!std::isfinite(contentWidth) || !std::isfinite(viewportWidth) || !std::isfinite(step) ||
        !std::isfinite(padding) || step <= 0.f)
        return normals;
    const float limit = contentWidth - padding;
    // Checked before the loop, because a tiny step would grow the list enormously or be too small
    // to advance start.
    if (limit <= 0.f || limit / step > static_cast<float>(kMaxSnapItems)) return normals;
    const float hidden = contentWidth - viewportWidth;
    const bool scrolls = hidden > kWidthTolerance;
    float start = 0.f;
    do {
        if (!scrolls) {
            normals.push_back(0.f);
        } else if (start <= hidden + kWidthTolerance) {
            // With content 500, view 300, step 100 and padding 100, hidden is 200: starts 0, 100
            // and 200 give 0, 0.5 and 1, while 300 is dropped.
            normals.push_back(std::fmin(start / hidden, 1.f));
        }
        start += step;
    } while (limit > start);
    return normals;
}

int32_t NearestItemIndex(const std::vector<float>& itemNormals, float position) {
    int32_t nearest = -1;
    float nearestDistance = 0.f;
    for (size_t i = 0; i < itemNormals.size(); ++i) {
        const float distance = std::fabs(itemNormals[i] - position);
        // The strict comparison keeps the earliest of equals, so unscrollable content, whose
        // entries are all 0, yields index 0.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = static_cast<int32_t>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace Quillnest::UI
