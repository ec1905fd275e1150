// A fixed-depth quadtree over a rectangle for "which stored object is nearest to
// this point" queries, answered from the one deepest cell containing the point:
// cheap, and exact only within that cell (objects just across a border are not
// seen). All cells are built up front.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

#include "kit/quadtree/PointNode.h"
#include "kit/quadtree/PointTreeLog.h"

namespace Quillnest::Util::Quadtree {

template <std::equality_comparable T>
class PointTree {
  public:
    // Depth 10 is already 262,144 deepest cells (about 350,000 cells in all);
    // beyond that the up-front build costs more memory than any use justifies.
    static constexpr int32_t MAX_DEPTH_LIMIT = 10;

    // depthLimit 1 makes the root the only cell, holding every object whether
    // inside its rectangle or not. A limit below 1 is refused (the
    // tree uses 1), one above MAX_DEPTH_LIMIT is capped; both are logged.
    PointTree(glm::vec2 center, glm::vec2 size, int32_t depthLimit)
        : _rootNode(center, size, 1, ValidDepthLimit(depthLimit)) {}

    bool Add(const T& t, glm::vec2 pos) { return _rootNode.Add(t, pos); }
    bool Remove(const T& t) { return _rootNode.Remove(t); }
    void Clear() { _rootNode.Clear(); }
    bool TryGetNearby(glm::vec2 pos, T& value) const { return _rootNode.TryGetNearby(pos, value); }

    size_t Count() const { return _rootNode.Count(); }
    const PointNode<T>& Root() const { return _rootNode; }

    static int32_t ValidDepthLimit(int32_t depthLimit) {
        if (depthLimit < 1) {
            LogDepthLimitTooSmall(depthLimit);
            return 1;
        }
        if (depthLimit > MAX_DEPTH_LIMIT) {
            LogDepthLimitTooLarge(depthLimit, MAX_DEPTH_LIMIT);
            return MAX_DEPTH_LIMIT;
        }
        return depthLimit;
    }

  private:
    PointNode<T> _rootNode;
};

}  // namespace Quillnest::Util::Quadtree
