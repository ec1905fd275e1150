// Rows of one table by id or by key, enumerated in the order they were first
// added (file order). Replacing a row keeps its place: readers such as the
// colour wheel and the upgrade price lookup depend on table order.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillnest::Statics {

template <class Key, class Value>
class OrderedIndex {
  public:
    // Stores `value` under `key`; returns the value it replaced, or Value{}.
    Value Put(const Key& key, Value value) {
        auto [it, added] = positions_.try_emplace(key, entries_.size());
        if (added) {
            entries_.emplace_back(key, std::move(value));
            return Value{};
        }
        return std::exchange(entries_[it->second].second, std::move(value));
    }

    Value Find(const Key& key) const {
        auto it = positions_.find(key);
        return it == positions_.end() ? Value{} : entries_[it->second].second;
    }

    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<Key, Value>>& entries() const { return entries_; }

  private:
    std::vector<std::pair<Key, Value>> entries_;
    std::unordered_map<Key, size_t> positions_;
};

}  // namespace Quillnest::Statics
