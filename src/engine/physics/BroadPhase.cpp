#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int BroadPhase::WidestAxis(const std::vector<Aabb>& bounds) {
    // Variance of the box centres per axis, in one pass.
    glm::dvec3 sum(0.0), sumSq(0.0);
    for (const Aabb& b : bounds) {
        const glm::dvec3 c = glm::dvec3(b.min + b.max) * 0.5;
        sum += c;
        sumSq += c * c;
    }
    const double n = static_cast<double>(bounds.size());
    const glm::dvec3 variance = sumSq / n - (sum / n) * (sum / n);
    if (variance.y > variance.x && variance.y >= variance.z) return 1;
    if (variance.z > variance.x && variance.z > variance.y) return 2;
    return 0;
}

void BroadPhase::Sort(const std::vector<Aabb>& bounds, int axis) {
    sorted_.resize(bounds.size());
    // A NaN would break the sort's ordering; such a box overlaps nothing anyway,
    // so it goes to the end where the sweep never reaches it.
    for (size_t i = 0; i < bounds.size(); ++i) {
        const float min = bounds[i].min[axis];
        sorted_[i] = {std::isnan(min) ? std::numeric_limits<float>::infinity() : min, bounds[i].max[axis],
                      static_cast<uint32_t>(i)};
    }
    // Ties broken by index so the pair order is the same on every run.
    std::sort(sorted_.begin(), sorted_.end(), [](const Endpoint& a, const Endpoint& b) {
        return a.min < b.min || (a.min == b.min && a.index < b.index);
    });
}

void FindPairsAllPairs(const std::vector<Aabb>& bounds, std::vector<IndexPair>& out) {
    out.clear();
    for (uint32_t i = 0; i < bounds.size(); ++i)
        for (uint32_t j = i + 1; j < bounds.size(); ++j)
            if (bounds[i].Overlaps(bounds[j])) out.push_back({i, j});
}

}  // namespace engine
