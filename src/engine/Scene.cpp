#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace engine {

// Normally the engine has already unloaded every root (running their hooks);
// whatever is left is freed without hooks.
Scene::~Scene() {
    for (GameObject* root : roots_) delete root;
}

}  // namespace engine
