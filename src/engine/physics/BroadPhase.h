// Finding the pairs of world bounds that overlap, fast enough for thousands of
// colliders: sort-and-sweep along the axis on which the bounds are spread the
// most (a runner's track stretches along one axis, so that axis is chosen
// whatever it is). The all-pairs check is kept as the reference it must match.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

struct IndexPair {
    uint32_t first;  // first < second
    uint32_t second;
    friend bool operator==(IndexPair, IndexPair) = default;
};

class BroadPhase {
  public:
    // Every pair (i, j), i < j, whose bounds overlap (touching counts) and for
    // which accept(i, j) is true. Pairs come in no particular order.
    template <class Accept>
    void FindPairs(const std::vector<Aabb>& bounds, Accept&& accept, std::vector<IndexPair>& out);
    void FindPairs(const std::vector<Aabb>& bounds, std::vector<IndexPair>& out) {
        FindPairs(
            bounds, [](uint32_t, uint32_t) { return true; }, out);
    }

  private:
    struct Endpoint {
        float min;
        float max;
        uint32_t index;
    };
    static int WidestAxis(const std::vector<Aabb>& bounds);
    void Sort(const std::vector<Aabb>& bounds, int axis);

    std::vector<Endpoint> sorted_;  // kept between calls to reuse its storage
};

// The quadratic reference: every pair tested.
void FindPairsAllPairs(const std::vector<Aabb>& bounds, std::vector<IndexPair>& out);

template <class Accept>
void BroadPhase::FindPairs(const std::vector<Aabb>& bounds, Accept&& accept, std::vector<IndexPair>& out) {
    out.clear();
    if (bounds.size() < 2) return;
    Sort(bounds, WidestAxis(bounds));
    const size_t n = sorted_.size();
    for (size_t i = 0; i < n; ++i) {
        const Endpoint& a = sorted_[i];
        for (size_t j = i + 1; j < n && sorted_[j].min <= a.max; ++j) {
            const uint32_t ia = a.index, ib = sorted_[j].index;
            if (!bounds[ia].Overlaps(bounds[ib])) continue;
            const IndexPair pair = ia < ib ? IndexPair{ia, ib} : IndexPair{ib, ia};
            if (accept(pair.first, pair.second)) out.push_back(pair);
        }
    }
}

}  // namespace engine
