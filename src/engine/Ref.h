// Weak handle to a scene object or component. It reads as empty once its target
// has been destroyed, so game code can hold it across frames the way it would
// hold an editor reference. Never keep raw pointers to objects across frames.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->Id() : ObjectId{}), ptr_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return ObjectRegistry::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }

    // Two handles are equal when they reach the same live object; every handle to
    // a destroyed object equals an empty one.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

// Checked downcast of a handle (empty when the target is not a T).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
