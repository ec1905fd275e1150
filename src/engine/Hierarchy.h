// The one owner of scene objects: it makes and frees them, and links, unlinks and
// moves them between the roots of scenes and the children of transforms. Every
// edit of a root or child list goes through here, so the invariants hold in one
// place: an object sits in at most one list, its transform knows which list and
// slot, and an object is freed only after it has left its list.
//
// Nothing here runs component hooks; the engine runs those around these calls.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Scene;

class Hierarchy {
  public:
    // A new object in no scene and no list (a template part or a copy being built).
    static GameObject* NewDetached(std::string name);
    // Unlinks `object` and frees it with its whole subtree, children before their
    // parents, without hooks.
    static void Free(GameObject* object);
    // Frees every root of `scene`, last first, without hooks.
    static void FreeRoots(Scene& scene);

    // Appends a detached object to the roots of `scene`. Scene pointers are the
    // caller's to set (entering a scene runs hooks).
    static void LinkRoot(GameObject* object, Scene& scene);
    // Appends `child` (detached or just unlinked) to the children of `parent`.
    static void LinkChild(Transform* child, Transform* parent);
    // Takes the object out of its parent's children or its scene's roots, in O(1).
    static void Unlink(GameObject* object);
    // Moves a root and its subtree to the end of the roots of another scene.
    static void MoveToScene(GameObject* root, Scene& scene);

    // Position among its siblings (0 for an object in no list).
    static size_t SiblingIndex(const Transform* t);
    static void SetSiblingIndex(Transform* t, size_t index);
};

}  // namespace engine
