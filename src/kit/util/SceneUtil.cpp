#include "kit/util/SceneUtil.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace Quillnest::Util {

namespace {
std::function<void()>& KeepAlive() {
    static std::function<void()> keepAlive;
    return keepAlive;
}

// Moves a root object into the active scene: re-parenting takes an object into
// its new parent's scene, and letting go again keeps it there as a root.
void MoveToActiveScene(engine::GameObject* root) {
    engine::GameObject* carrier = engine::GameObject::Create("SceneUtil carrier");
    if (carrier->scene() == root->scene()) {
        engine::DestroyImmediate(carrier);
        return;
    }
    root->transform()->SetParent(carrier->transform(), true);
    root->transform()->SetParent(nullptr, true);
    engine::DestroyImmediate(carrier);
}
}  // namespace

void SceneUtil::SetKeepAlive(std::function<void()> keepAlive) {
    KeepAlive() = std::move(keepAlive);
}

void SceneUtil::CancelDontDestroyObject() {
    // Collected first: deactivating runs OnDisable hooks that may change the tree.
    std::vector<engine::Ref<engine::GameObject>> active;
    for (engine::GameObject* root : engine::AllRootObjects()) {
        root->transform()->VisitDepthFirst([&](engine::Transform& t) {
            if (!t.gameObject()->activeInHierarchy()) return false;
            active.emplace_back(t.gameObject());
            return true;
        });
    }
    for (const auto& ref : active) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        go->SetActive(false);
        if (!go->transform()->parent()) MoveToActiveScene(go);
    }
}

bool SceneUtil::LoadSceneCompletely(std::string_view name) {
    CancelDontDestroyObject();
    if (KeepAlive()) KeepAlive()();
    return engine::SceneManager::LoadScene(name);
}

bool SceneUtil::LoadSceneCompletely(int idx) {
    CancelDontDestroyObject();
    if (KeepAlive()) KeepAlive()();
    return engine::SceneManager::LoadScene(idx);
}

}  // namespace Quillnest::Util
