/*
 * Carries out the object operations for the running engine. Both kinds of copy keep one order:
 * build a detached tree, name it, set its pose, then place it, because placing is what makes it
 * live. Destruction first turns away templates, then hands the object to the engine, queued or at
 * once. Lookups gather the roots of the surviving scene and the loaded scenes and walk down from
 * there.
 */
#include "engine/ObjectApi.h"

#include <cmath>

#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/ObjectCopier.h"
#include "engine/Scene.h"

namespace engine {

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("[Instantiate] the object to copy is missing");
        return nullptr;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("[Instantiate] no engine is running");
        return nullptr;
    }
    GameObject* copy = ObjectCopier::CopyDetached(original);
    copy->SetName(original->name() + "(Clone)");
    if (parent && worldPositionStays) {
        // The copy keeps the original's world pose under the new parent. It is set
        // before the copy goes live, so Awake and OnEnable already see it.
        const Transform* src = original->transform();
        Transform* t = copy->transform();
        const glm::vec3 parentScale = parent->lossyScale();
        const glm::vec3 worldScale = src->lossyScale();
        // Divides out the parent's scale per axis: a world scale of 6 under a parent scale of 2
        // gives a local 3. An axis the parent flattens to almost zero cannot be divided out, so
        // the world value is kept instead of becoming infinite.
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-8f ? a : a / b; };
        t->SetLocalPosition(glm::vec3(parent->worldToLocalMatrix() * glm::vec4(src->position(), 1.f)));
        // Undoes the parent's rotation first; quaternion products do not commute, so swapping the
        // factors would give another pose.
        t->SetLocalRotation(glm::inverse(parent->rotation()) * src->rotation());
        t->SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                          safeDiv(worldScale.z, parentScale.z)});
    }
    // A parent settles the scene by itself, so the active scene is passed only for a copy that
    // becomes a root.
    ObjectCopier::Place(copy, parent, parent ? nullptr : engine->activeScene());
    return copy;
}

// Position and rotation are world values, converted to the parent's space when there is one. The
// local scale stays the original's, so a scaled parent also scales the copy.
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    if (!original) {
        Log::Error("[Instantiate] the object to copy is missing");
        return nullptr;
    }
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    GameObject* copy = ObjectCopier::CopyDetached(original);
    copy->SetName(original->name() + "(Clone)");
    // The pose is set before the copy goes live, so Awake already sees it.
    if (parent) {
        copy->transform()->SetLocalPosition(
            glm::vec3(parent->worldToLocalMatrix() * glm::vec4(position, 1.f)));
        copy->transform()->SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        copy->transform()->SetLocalPosition(position);
        copy->transform()->SetLocalRotation(rotation);
    }
    ObjectCopier::Place(copy, parent, parent ? nullptr : engine->activeScene());
    return copy;
}

namespace {

// Templates (and every part and component of one) belong to the resources cache,
// which frees them itself; destroying one would leave the cache, and every later
// LoadTemplate, pointing at freed memory.
bool RefusedAsResource(Object* object) {
    // A component is judged by the object it sits on; anything that is neither kind is not
    // refused.
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go || !go->IsTemplate()) return false;
    Log::Error("[Destroy] a template belongs to the resources and is not destroyed: " + go->name());
    return true;
}

}  // namespace

void Destroy(Object* object, float delaySeconds) {
    if (!object || RefusedAsResource(object)) return;
    if (Engine* engine = Engine::Current()) engine->QueueDestroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!object || RefusedAsResource(object)) return;
    // Without an engine only a game object in no scene is freed; a component or an object in a
    // scene is left alone.
    if (Engine* engine = Engine::Current()) {
        engine->DestroyNow(object);
    } else if (auto* go = dynamic_cast<GameObject*>(object); go && !go->scene()) {
        Hierarchy::Free(go);  // a detached object without an engine has no hooks to run
    }
}

void DontDestroyOnLoad(GameObject* object) {
    Engine* engine = Engine::Current();
    if (!object || !engine || !object->scene()) return;
    Transform* t = object->transform();
    if (t->parent()) {
        Log::Warning("[DontDestroyOnLoad] only root objects survive loads; moving the root of " +
                     object->name());
        object = t->root()->gameObject();
        t = object->transform();
    }
    Scene* survivor = engine->dontDestroyScene();
    if (object->scene() == survivor) return;
    Hierarchy::MoveToScene(object, *survivor);
}

std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    // FindGameObject returns the first match in this order, so a surviving object wins over one of
    // the same name in a loaded scene.
    for (GameObject* g : engine->dontDestroyScene()->GetRootGameObjects()) out.push_back(g);
    for (const auto& s : engine->scenes())
        for (GameObject* g : s->GetRootGameObjects()) out.push_back(g);
    return out;
}

GameObject* FindGameObject(std::string_view name) {
    for (GameObject* root : AllRootObjects()) {
        GameObject* found = nullptr;
        root->transform()->VisitDepthFirst([&](Transform& t) {
            // The found test keeps a later visit from replacing the first match.
            if (found || !t.gameObject()->activeInHierarchy()) return false;
            if (t.gameObject()->name() == name) found = t.gameObject();
            return !found;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace engine
