#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/Hierarchy.h"

namespace engine {

// Normally the engine has already unloaded every root (running their hooks);
// whatever is left is freed without hooks.
Scene::~Scene() {
    Hierarchy::FreeRoots(*this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_.InOrder()) out.push_back(t->gameObject());
    return out;
}

GameObject* Scene::lastRoot() const {
    Transform* t = roots_.back();
    return t ? t->gameObject() : nullptr;
}

}  // namespace engine
