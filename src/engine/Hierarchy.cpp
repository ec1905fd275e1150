/*
 * Keeps the ordered sibling lists that form the object tree, and creates, links, moves and frees
 * objects through them. Each transform stores its list and slot, so a removal goes straight to the
 * slot and leaves a null gap there without shifting the others. Gaps are closed when a position is
 * asked for or a member is inserted.
 */
#include "engine/Hierarchy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// ---- sibling lists ---------------------------------------------------------

void SiblingList::Append(Transform* member) {
    member->siblings_ = this;
    member->siblingSlot_ = items_.size();
    items_.push_back(member);
}

// Removing b from [a, b, c] leaves [a, null, c] with one gap; removing c next drops both trailing
// slots, leaving [a] and no gaps.
void SiblingList::Remove(Transform* member) {
    const size_t slot = member->siblingSlot_;
    member->siblings_ = nullptr;
    member->siblingSlot_ = 0;
    if (slot >= items_.size() || items_[slot] != member) return;
    items_[slot] = nullptr;
    ++gaps_;
    // Trailing gaps go at once, so the last slot always holds a member.
    while (!items_.empty() && !items_.back()) {
        items_.pop_back();
        --gaps_;
    }
}

// Gaps are closed first so that the index counts members only. An index past the end appends, and
// the members from the insertion point on get new slots.
void SiblingList::Insert(Transform* member, size_t index) {
    Close();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), member);
    member->siblings_ = this;
    for (size_t i = index; i < items_.size(); ++i) items_[i]->siblingSlot_ = i;
}

void SiblingList::CloseGaps() const {
    size_t out = 0;
    for (Transform* member : items_) {
        if (!member) continue;
        member->siblingSlot_ = out;
        items_[out++] = member;
    }
    items_.resize(out);
    gaps_ = 0;
}

// ---- objects ---------------------------------------------------------------

GameObject* Hierarchy::NewDetached(std::string name) {
    return new GameObject(std::move(name));
}

void Hierarchy::Free(GameObject* object) {
    if (!object) return;
    // Leaving the list is also what ends the child loop below and the one in FreeRoots, since both
    // keep asking for the last member.
    Unlink(object);
    // Children first, last to first, so every object's components go before its parent's.
    Transform* t = object->transform_;
    while (Transform* child = t->children_.back()) Free(child->gameObject());
    delete object;
}

void Hierarchy::FreeRoots(Scene& scene) {
    while (Transform* root = scene.roots_.back()) Free(root->gameObject());
}

void Hierarchy::LinkRoot(GameObject* object, Scene& scene) {
    Transform* t = object->transform_;
    if (t->siblings_ || t->parent_) Unlink(object);
    scene.roots_.Append(t);
}

void Hierarchy::LinkChild(Transform* child, Transform* parent) {
    if (child->siblings_ || child->parent_) Unlink(child->gameObject());
    child->parent_ = parent;
    parent->children_.Append(child);
    child->Invalidate();
}

void Hierarchy::Unlink(GameObject* object) {
    Transform* t = object->transform_;
    if (t->siblings_) t->siblings_->Remove(t);
    if (t->parent_) {
        t->parent_ = nullptr;
        t->Invalidate();
    }
}

void Hierarchy::MoveToScene(GameObject* root, Scene& scene) {
    LinkRoot(root, scene);
    root->transform_->VisitDepthFirst([&scene](Transform& t) {
        t.gameObject()->scene_ = &scene;
        return true;
    });
}

size_t Hierarchy::SiblingIndex(const Transform* t) {
    if (!t->siblings_) return 0;
    // Until gaps are closed the stored slot may be too high: in [a, null, c] it is 2 for c, whose
    // position is 1.
    t->siblings_->Close();
    return t->siblingSlot_;
}

// The index applies to the list without t: moving a to 2 in [a, b, c] gives [b, c, a].
void Hierarchy::SetSiblingIndex(Transform* t, size_t index) {
    SiblingList* list = t->siblings_;
    if (!list) return;
    list->Remove(t);
    list->Insert(t, index);
}

}  // namespace engine
