// Components the engine calls for one kind of hook, in the order they joined.
// Leaving empties the slot in constant time, so a walk in progress stays valid
// whatever the hooks destroy; the engine compacts the list between frames once
// many slots are empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

class HookList {
  public:
    static constexpr size_t kNoSlot = SIZE_MAX;

    // Puts `c` last and returns its slot.
    size_t Add(Component* c) {
        items_.push_back(c);
        return items_.size() - 1;
    }

    void Remove(size_t slot, const Component* c) {
        if (slot < items_.size() && items_[slot] == c) {
            items_[slot] = nullptr;
            ++empty_;
        }
    }

    // The members present when the walk starts, in order; one that leaves
    // during the walk is skipped, one that joins waits for the next walk.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        const size_t n = items_.size();
        for (size_t i = 0; i < n && i < items_.size(); ++i)
            if (Component* c = items_[i]) fn(c);
    }

    // Drops the empty slots once they are at least 64 and a quarter of the
    // list; `moved(c, slot)` is told every member's new slot.
    template <class Moved>
    void CompactIfSparse(Moved&& moved) {
        if (empty_ < 64 || empty_ * 4 < items_.size()) return;
        size_t out = 0;
        for (Component* c : items_) {
            if (!c) continue;
            moved(c, out);
            items_[out++] = c;
        }
        items_.resize(out);
        empty_ = 0;
    }

    void Clear() {
        items_.clear();
        empty_ = 0;
    }

    size_t size() const { return items_.size() - empty_; }

  private:
    std::vector<Component*> items_;
    size_t empty_ = 0;
};

}  // namespace detail
}  // namespace engine
