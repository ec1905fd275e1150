// The one way the engine keeps a list of live components of a kind (cameras,
// canvases, renderers, sound sources): weak handles in the order the items
// joined, adding and leaving in constant time, a destroyed item dropping out by
// itself. `LiveService<T>` is such a list as a per-engine service, and
// `Live<T>` the calls a component makes from OnEnable and OnDisable.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"

namespace engine {

template <class T>
class LiveList {
  public:
    // Puts `item` last; one already listed moves to the end.
    void Add(T* item) {
        if (!item) return;
        Remove(item);
        index_[item->Id()] = slots_.size();
        slots_.emplace_back(item);
    }

    void Remove(const T* item) {
        if (!item) return;
        const auto it = index_.find(item->Id());
        if (it == index_.end()) return;
        slots_[it->second].Reset();
        index_.erase(it);
        ++empty_;
        // Compacting only once half the slots are empty keeps leaving O(1)
        // on average however many items leave in one frame.
        if (slots_.size() > 16 && empty_ * 2 > slots_.size()) Compact();
    }

    bool Contains(const T* item) const {
        if (!item) return false;
        const auto it = index_.find(item->Id());
        return it != index_.end() && slots_[it->second].Get() == item;
    }

    // The listed items still alive, in the order they joined. A copy, so the
    // caller may add and remove while it walks them.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(slots_.size() - empty_);
        for (const Ref<T>& ref : slots_)
            if (T* item = ref.Get()) out.push_back(item);
        DropDestroyedWhenMany(out.size());
        return out;
    }

    // Handles to the live items, in order, for a walk in which stepping one item
    // may destroy another (read each with Get()).
    std::vector<Ref<T>> Handles() const {
        std::vector<Ref<T>> out;
        out.reserve(slots_.size() - empty_);
        for (const Ref<T>& ref : slots_)
            if (ref.Get()) out.push_back(ref);
        DropDestroyedWhenMany(out.size());
        return out;
    }

    // Walks the live items in order without copying; `fn` must not add or remove.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const Ref<T>& ref : slots_)
            if (T* item = ref.Get()) fn(*item);
    }

    void Clear() {
        slots_.clear();
        index_.clear();
        empty_ = 0;
    }

  private:
    // Items destroyed without leaving read as empty; once they and the slots
    // left empty are most of the list, it is rebuilt (amortised O(1) per item).
    void DropDestroyedWhenMany(size_t live) const {
        if (slots_.size() > 16 && live * 2 < slots_.size()) Compact();
    }

    void Compact() const {
        size_t out = 0;
        index_.clear();
        for (const Ref<T>& ref : slots_) {
            if (ref.Get()) {
                index_[ref.Id()] = out;
                slots_[out++] = ref;
            }
        }
        slots_.resize(out);
        empty_ = 0;
    }

    // Mutable so that reading the list can drop the destroyed: what a reader
    // sees does not change by it.
    mutable std::vector<Ref<T>> slots_;
    mutable std::unordered_map<ObjectId, size_t, ObjectIdHash> index_;
    mutable size_t empty_ = 0;  // slots reset by Remove, not yet compacted
};

// A live list of T as a per-engine service.
template <class T>
class LiveService {
  public:
    explicit LiveService(Engine&) {}
    LiveList<T> list;
};

// What a component of kind T calls to join and leave its engine's list.
template <class T>
struct Live {
    static void Enter(T* item) {
        if (Engine* e = Engine::Current()) e->Service<LiveService<T>>().list.Add(item);
    }
    static void Leave(const T* item) {
        if (Engine* e = Engine::Current())
            if (auto* s = e->FindService<LiveService<T>>()) s->list.Remove(item);
    }
    // The current engine's list, or null when there is no engine or none has joined.
    static const LiveList<T>* Find() {
        Engine* e = Engine::Current();
        auto* s = e ? e->FindService<LiveService<T>>() : nullptr;
        return s ? &s->list : nullptr;
    }
    static std::vector<T*> Items() {
        const LiveList<T>* list = Find();
        return list ? list->Items() : std::vector<T*>{};
    }
};

}  // namespace engine
