// Deep copy of an object tree through the registered field descriptors. The copy
// is built detached (in no scene, no hooks run); references between objects of
// the copied tree are redirected into the copy.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

class ObjectCopier {
  public:
    // Copies every tree in `roots` with one shared map, so references between
    // the trees (the roots of a scene document) are redirected too.
    static std::vector<GameObject*> CopyDetached(const std::vector<const GameObject*>& roots);
    static GameObject* CopyDetached(const GameObject* root) {
        return CopyDetached(std::vector{root}).front();
    }

    // A new detached, empty object (for loaders).
    static GameObject* NewDetached(std::string name);
    // Links a detached child under a detached parent (no hooks).
    static void LinkDetached(GameObject* child, GameObject* parent);
    // Puts a detached tree into the live world: under `parent`, or at the root of
    // `scene`; Awake/OnEnable run for what is active.
    static void Place(GameObject* root, Transform* parent, Scene* scene);
    // Attaches a component to a detached object (no hooks).
    static Component* AttachDetached(GameObject* go, std::unique_ptr<Component> c, const TypeInfo* type);

  private:
    static GameObject* CloneStructure(const GameObject* source, CopyMap& map,
                                      std::vector<std::pair<const Component*, Component*>>& pairs);
};

}  // namespace engine
