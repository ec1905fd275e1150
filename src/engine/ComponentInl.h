// Template members of Component that need the full GameObject.
#pragma once

namespace engine {

// The null test comes first because As applies typeid to the object and may store the class record
// in it.
template <class T>
T* ComponentCast(Component* c) {
    return c ? c->template As<T>() : nullptr;
}

// A component without an owner has nothing to search: this lookup and the two below give null, and
// the list form an empty vector.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
