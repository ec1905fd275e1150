// Template members of GameObject.
#pragma once

#include <memory>
#include <typeinfo>

#include "engine/detail/Transform.h"

namespace engine {

// Finds components by type on one object, down its subtree or up through its parents, and creates
// them by type. The searches on one object go through its component list in order and rely on each
// component's As cast; the wider ones repeat them on the objects they reach. The pointers handed
// out do not own anything, as the object keeps its components.
template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AttachOfType(std::make_unique<T>(), typeid(T), detail::ClassOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c) continue;  // a slot being emptied while its component is destroyed
        if (T* typed = c->template As<T>()) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (!c) continue;
        if (T* typed = c->template As<T>()) out.push_back(typed);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An object below an inactive one is inactive too, so the whole branch can be given up here.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    // Depth first: everything under the first child is searched before the second child itself is
    // looked at.
    for (size_t i = 0; i < transform_->childCount(); ++i) {
        if (T* found =
                transform_->GetChild(i)->gameObject()->template GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    transform_->VisitDepthFirst([&](Transform& t) {
        GameObject* go = t.gameObject();
        if (!includeInactive && !go->activeInHierarchy()) return false;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object, so its own component wins over a parent's; active flags play no part.
    for (Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
