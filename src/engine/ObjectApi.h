// The object operations game code calls: copy a template or object, destroy at
// the end of the frame, keep an object across scene loads, find by type.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

// A copy of `original` and its whole tree. References between objects of the
// copied tree point into the copy; references outside stay as they are. With a
// parent the copy keeps the original's local pose under it, or with
// worldPositionStays its world position, rotation and scale; either way the pose
// is set before Awake and OnEnable run. The copy's root is
// named after the original with "(Clone)" appended.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* componentOriginal, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!componentOriginal) return nullptr;
    GameObject* copy = Instantiate(componentOriginal->gameObject(), parent, worldPositionStays);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Destroyed in the Destroy phase of this frame (or `delaySeconds` of scaled time later).
void Destroy(Object* object, float delaySeconds = 0.f);
// Destroyed at once; OnDisable and OnDestroy run before it returns.
void DestroyImmediate(Object* object);
// Moves a root object into the scene that survives loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
// Finds an active object by name in the loaded scenes.
GameObject* FindGameObject(std::string_view name);

// All scene objects' roots, surviving scene first, then the loaded scenes.
std::vector<GameObject*> AllRootObjects();

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects()) {
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    }
    return out;
}

}  // namespace engine
