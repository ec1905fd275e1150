// A multicast event: listeners subscribe and are called in subscription order on
// Invoke. Game code uses it where the reference engine used C# events and actions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Dispatch is safe against change: a listener may subscribe, unsubscribe (itself or
// others), clear the event, invoke it again, or destroy the object that holds it.
// Listeners added during a dispatch are first called by the next one; listeners
// removed before their turn are not called. Not thread-safe: main thread only.
//
// Copying an Event copies no listeners (a copied object starts without the runtime
// subscriptions of its original, as in the reference engine); assigning one leaves
// the target's listeners alone. Moving carries the listeners along.
template <class... Args>
class Event {
  public:
    using ListenerId = uint64_t;  // 0 is never a valid id

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&& other) noexcept : impl_(std::move(other.impl_)) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            impl_ = std::move(other.impl_);
        }
        return *this;
    }
    ~Event() { Clear(); }

    ListenerId Subscribe(std::function<void(Args...)> fn) { return Add(std::move(fn), nullptr); }

    // Bound to an owner handle (copyable, `explicit operator bool()` reads false once
    // its target is gone, e.g. a weak object reference): the listener is skipped and
    // dropped once the owner reads false.
    template <class Owner>
    requires std::is_constructible_v<bool, const Owner&> ListenerId
    Subscribe(const Owner& owner, std::function<void(Args...)> fn) {
        return Add(std::move(fn), [owner]() { return static_cast<bool>(owner); });
    }

    // True when the id named a listener that was still subscribed.
    bool Unsubscribe(ListenerId id) {
        if (!impl_ || id == 0) return false;
        auto& list = impl_->listeners;
        for (size_t i = 0; i < list.size(); ++i) {
            Listener& l = *list[i];
            if (l.id != id) continue;
            if (l.removed) return false;
            l.removed = true;
            --impl_->live;
            if (impl_->depth == 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    void Clear() {
        if (!impl_) return;
        for (auto& l : impl_->listeners) l->removed = true;
        impl_->live = 0;
        if (impl_->depth == 0) impl_->listeners.clear();
    }

    // Listeners still subscribed whose owner (if any) is still alive.
    size_t Count() const {
        if (!impl_) return 0;
        size_t n = 0;
        for (const auto& l : impl_->listeners)
            if (!l->removed && (!l->alive || l->alive())) ++n;
        return n;
    }

    void Invoke(Args... args) {
        if (!impl_ || impl_->live == 0) return;
        // Holding the state keeps it valid even if a listener destroys this Event;
        // the destructor clears it, so no further listener runs.
        std::shared_ptr<Impl> impl = impl_;
        DepthGuard guard(*impl);
        const size_t end = impl->listeners.size();  // later additions wait for the next Invoke
        for (size_t i = 0; i < end; ++i) {
            // Entries are never erased while depth > 0, so index and pointer stay valid
            // even when a listener appends (the vector holds pointers, not listeners).
            Listener* l = impl->listeners[i].get();
            if (l->removed) continue;
            if (l->alive && !l->alive()) {
                l->removed = true;
                --impl->live;
                continue;
            }
            l->fn(args...);
        }
    }

  private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        std::function<bool()> alive;  // empty for listeners without an owner
        bool removed = false;
    };
    struct Impl {
        std::vector<std::unique_ptr<Listener>> listeners;
        ListenerId nextId = 1;
        size_t live = 0;      // listeners not marked removed
        int depth = 0;        // nested Invoke calls in progress
        size_t pruneAt = 16;  // size at which dead-owner listeners are swept on Subscribe

        // Drops removed listeners and those whose owner is gone; only outside dispatch.
        void Prune() {
            size_t out = 0;
            for (size_t i = 0; i < listeners.size(); ++i) {
                Listener& l = *listeners[i];
                if (!l.removed && l.alive && !l.alive()) {
                    l.removed = true;
                    --live;
                }
                if (!l.removed) {
                    if (out != i) listeners[out] = std::move(listeners[i]);
                    ++out;
                }
            }
            listeners.resize(out);
        }
    };
    struct DepthGuard {
        explicit DepthGuard(Impl& i) : impl(i) { ++impl.depth; }
        ~DepthGuard() {
            if (--impl.depth == 0) impl.Prune();
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        Impl& impl;
    };

    ListenerId Add(std::function<void(Args...)> fn, std::function<bool()> alive) {
        if (!fn) return 0;
        if (!impl_) impl_ = std::make_shared<Impl>();
        Impl& impl = *impl_;
        // Owner-bound listeners of an event that is rarely invoked would otherwise pile
        // up; sweeping at doubling sizes keeps Subscribe amortised O(1).
        if (impl.depth == 0 && impl.listeners.size() >= impl.pruneAt) {
            impl.Prune();
            impl.pruneAt = std::max<size_t>(16, impl.listeners.size() * 2);
        }
        const ListenerId id = impl.nextId++;
        impl.listeners.push_back(std::make_unique<Listener>(Listener{id, std::move(fn), std::move(alive)}));
        ++impl.live;
        return id;
    }

    std::shared_ptr<Impl> impl_;  // created on first Subscribe: an unused Event allocates nothing
};

using VoidEvent = Event<>;
using FloatEvent = Event<float>;

}  // namespace engine
