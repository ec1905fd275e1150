// One cell of the point quadtree: a rectangle split into four sub-cells down to
// the tree's depth limit. Only the deepest cells hold objects.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kit/quadtree/PointTreeLog.h"

namespace Quillnest::Util::Quadtree {

// T is a small handle to the stored object (a pointer, an id, a weak ref). Objects
// are told apart by ==, so two different objects never share an entry however
// they hash.
template <std::equality_comparable T>
class PointNode {
  public:
    static constexpr int32_t CHILD_NODE_SIZE = 4;

    struct Data {
        T Target;
        glm::vec2 Pos;
    };

    PointNode(glm::vec2 center, glm::vec2 size, int32_t depth, int32_t depthLimit)
        : _center(center),
          _size(size.x, size.y, 0.f),
          _depthSelf(depth),
          _depthLimit(depthLimit),
          _boundLeftBottom(center - size * 0.5f),
          _boundRightTop(center + size * 0.5f) {
        if (depth >= depthLimit) return;
        const glm::vec2 half = size * 0.5f;
        const glm::vec2 quarter = size * 0.25f;
        // This order decides which cell owns a point on a shared border: the
        // first one listed wins, so it must stay fixed.
        _childNodes.reserve(CHILD_NODE_SIZE);
        _childNodes.emplace_back(glm::vec2(center.x - quarter.x, center.y - quarter.y), half, depth + 1,
                                 depthLimit);
        _childNodes.emplace_back(glm::vec2(center.x + quarter.x, center.y - quarter.y), half, depth + 1,
                                 depthLimit);
        _childNodes.emplace_back(glm::vec2(center.x - quarter.x, center.y + quarter.y), half, depth + 1,
                                 depthLimit);
        _childNodes.emplace_back(glm::vec2(center.x + quarter.x, center.y + quarter.y), half, depth + 1,
                                 depthLimit);
    }

    glm::vec2 Center() const { return _center; }
    glm::vec3 Size() const { return _size; }  // width, height, 0
    bool IsLastDepth() const { return _depthSelf == _depthLimit; }
    int32_t Depth() const { return _depthSelf; }
    glm::vec2 BoundLeftBottom() const { return _boundLeftBottom; }
    glm::vec2 BoundRightTop() const { return _boundRightTop; }
    const std::vector<PointNode>& Children() const { return _childNodes; }
    const std::vector<Data>& Entries() const { return _dataSet; }

    // Bounds are inclusive on all four sides; NaN is never inside.
    bool Contains(glm::vec2 pos) const {
        return pos.x >= _boundLeftBottom.x && pos.x <= _boundRightTop.x && pos.y >= _boundLeftBottom.y &&
               pos.y <= _boundRightTop.y;
    }

    // Stores t at pos in the deepest cell containing pos; a point outside the
    // root is refused with a log line (except in a one-cell tree, see FindLeaf). An object the cell already
    // holds only has its position updated, so it is never listed twice in one cell.
    bool Add(const T& t, glm::vec2 pos) {
        PointNode* leaf = FindLeaf(pos);
        if (!leaf) {
            LogAddOutsideBounds(pos);
            return false;
        }
        for (Data& entry : leaf->_dataSet) {
            if (entry.Target == t) {
                entry.Pos = pos;
                return true;
            }
        }
        leaf->_dataSet.push_back(Data{t, pos});
        return true;
    }

    // Removes t from every cell that holds it; true when anything was removed.
    bool Remove(const T& t) {
        if (IsLastDepth()) {
            for (auto it = _dataSet.begin(); it != _dataSet.end(); ++it) {
                if (it->Target == t) {
                    _dataSet.erase(it);  // keeps insertion order, which breaks distance ties
                    return true;
                }
            }
            return false;
        }
        bool removed = false;
        for (PointNode& child : _childNodes) removed = child.Remove(t) || removed;
        return removed;
    }

    // Empties every cell; the cells themselves stay, so the tree is ready for reuse.
    void Clear() {
        _dataSet.clear();
        for (PointNode& child : _childNodes) child.Clear();
    }

    // The nearest object in the one deepest cell containing pos; objects in
    // neighbouring cells are not considered. Equal distances go to the object
    // added first. On false, value is reset to T{}.
    bool TryGetNearby(glm::vec2 pos, T& value) const {
        value = T{};
        const PointNode* leaf = FindLeaf(pos);
        if (!leaf || leaf->_dataSet.empty()) return false;
        const Data* best = nullptr;
        float bestDistance = 0.f;
        for (const Data& entry : leaf->_dataSet) {
            const glm::vec2 d = entry.Pos - pos;
            const float distance = d.x * d.x + d.y * d.y;
            if (!best || distance < bestDistance) {
                best = &entry;
                bestDistance = distance;
            }
        }
        value = best->Target;
        return true;
    }

    size_t Count() const {
        size_t n = _dataSet.size();
        for (const PointNode& child : _childNodes) n += child.Count();
        return n;
    }

  private:
    // The deepest cell for pos. A tree of depth 1 is a single cell that holds
    // every object, inside its rectangle or not. Deeper trees refuse points
    // outside the root, then pick each quadrant by comparing with the cell's
    // centre rather than with the children's bounds: bounds computed as
    // (c +- size/4) +- size/4 need not meet the parent's exactly in floating
    // point, which would refuse border points inside the rectangle. x <= cx is
    // the left column and y <= cy the bottom row, so a point on a shared border
    // still goes to the first cell in child order.
    const PointNode* FindLeaf(glm::vec2 pos) const {
        if (IsLastDepth()) return this;
        if (!Contains(pos)) return nullptr;
        const PointNode* node = this;
        while (!node->IsLastDepth()) {
            const size_t column = pos.x <= node->_center.x ? 0 : 1;
            const size_t row = pos.y <= node->_center.y ? 0 : 2;
            node = &node->_childNodes[row + column];
        }
        return node;
    }
    PointNode* FindLeaf(glm::vec2 pos) { return const_cast<PointNode*>(std::as_const(*this).FindLeaf(pos)); }

    glm::vec2 _center;
    glm::vec3 _size;
    int32_t _depthSelf;
    int32_t _depthLimit;
    glm::vec2 _boundLeftBottom;
    glm::vec2 _boundRightTop;
    std::vector<Data> _dataSet;  // deepest cells only; insertion order
    std::vector<PointNode> _childNodes;
};

}  // namespace Quillnest::Util::Quadtree
