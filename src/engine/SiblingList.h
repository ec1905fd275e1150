// An ordered list of siblings: the roots of a scene or the children of a
// transform. Each member remembers its own slot, so leaving the list is O(1):
// the slot is cleared, and the gaps are closed the next time the list is read by
// position. Destroying thousands of roots in a frame therefore never scans or
// shifts the list once per object. Only the Hierarchy edits it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Transform;

class SiblingList {
  public:
    size_t size() const { return items_.size() - gaps_; }
    bool empty() const { return size() == 0; }
    // The member at `index` in order, or null past the end.
    Transform* at(size_t index) const {
        Close();
        return index < items_.size() ? items_[index] : nullptr;
    }
    // The last member (trailing gaps are never kept).
    Transform* back() const { return items_.empty() ? nullptr : items_.back(); }
    // Every member in order, without gaps.
    const std::vector<Transform*>& InOrder() const {
        Close();
        return items_;
    }

    // Raw slots for walks that must tolerate members leaving (a null slot) and
    // joining (a longer list) while they run.
    size_t slotCount() const { return items_.size(); }
    Transform* slot(size_t index) const { return items_[index]; }

  private:
    friend class Hierarchy;

    void Append(Transform* member);
    void Remove(Transform* member);
    void Insert(Transform* member, size_t index);
    void Close() const {
        if (gaps_ > 0) CloseGaps();
    }
    void CloseGaps() const;

    mutable std::vector<Transform*> items_;
    mutable size_t gaps_ = 0;
};

}  // namespace engine
