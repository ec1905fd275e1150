/*
 * Keeps the process-wide list of build scenes, the scene builders and the load event, and turns
 * load requests by name or index into calls on the current engine. An index is first resolved to a
 * name, and each load by name passes the same check before the engine queues it or runs it at
 * once. Filling a scene happens in the engine's build step at the end, which looks in the same
 * tables for a builder and falls back to a scene document.
 */
#include "engine/SceneManager.h"

#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectCopier.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace engine {

namespace {
struct SceneTables {
    std::vector<std::string> build;
    std::unordered_map<std::string, SceneManager::Builder> builders;
    Event<Scene*> loaded;
};
// Built on the first call, so code that registers scenes during static initialisation finds the
// tables ready whatever the order of source files.
SceneTables& tables() {
    static SceneTables t;
    return t;
}
std::string DocumentPath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

// The first match wins, and a name outside the list gives -1. With the list {"Menu", "Level"},
// "Level" gives 1 and "Boss" gives -1. Such a scene can still load if it has a builder or a
// document.
int BuildIndexOf(std::string_view name) {
    const auto& build = tables().build;
    for (size_t i = 0; i < build.size(); ++i)
        if (build[i] == name) return static_cast<int>(i);
    return -1;
}

// Writes the name only on success; a negative or too large index is logged and leaves it
// untouched.
bool ResolveIndex(int buildIndex, std::string& name) {
    const auto& build = tables().build;
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= build.size()) {
        Log::Error("[SceneManager] no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    name = build[static_cast<size_t>(buildIndex)];
    return true;
}
}  // namespace

// On an operation that is already done, the callback runs inside this call, so the caller must be
// ready for it before returning.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
    tables().build = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildScenes() {
    return tables().build;
}
// Registering the same name again replaces the earlier builder.
void SceneManager::RegisterScene(std::string name, Builder builder) {
    tables().builders[std::move(name)] = std::move(builder);
}
Event<Scene*>& SceneManager::sceneLoaded() {
    return tables().loaded;
}

// A builder answers without touching resources; otherwise the document's text is read just to
// learn whether it is there.
bool SceneManager::SceneExists(std::string_view name) {
    if (name.empty()) return false;
    if (tables().builders.count(std::string(name))) return true;
    return Resources::ReadText(DocumentPath(name)).has_value();
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->activeScene() : nullptr;
}

size_t SceneManager::sceneCount() {
    Engine* e = Engine::Current();
    return e ? e->scenes().size() : 0;
}

Scene* SceneManager::GetSceneAt(size_t index) {
    Engine* e = Engine::Current();
    return e && index < e->scenes().size() ? e->scenes()[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (const auto& s : e->scenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

// The engine is tested first because the callers use the current engine without a null check once
// this returns true.
static bool CheckLoadable(std::string_view name) {
    if (!Engine::Current()) {
        Log::Error("[SceneManager] no engine is running");
        return false;
    }
    if (!SceneManager::SceneExists(name)) {
        Log::Error("[SceneManager] scene is not in the build: " + std::string(name));
        return false;
    }
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!CheckLoadable(name)) return false;
    Engine::Current()->QueueSceneLoad(std::string(name), BuildIndexOf(name), nullptr, 1);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name;
    return ResolveIndex(buildIndex, name) && LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!CheckLoadable(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    Engine::Current()->QueueSceneLoad(std::string(name), BuildIndexOf(name), op, 2);
    return op;
}

// The view of the local name stays valid for the whole nested call, which makes its own string
// copies for the operation and the queue.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name;
    if (!ResolveIndex(buildIndex, name)) return nullptr;
    return LoadSceneAsync(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!CheckLoadable(name)) return false;
    return Engine::Current()->LoadSceneImmediately(std::string(name), BuildIndexOf(name));
}

void Engine::BuildScene(Scene& scene) {
    auto& builders = tables().builders;
    // A registered builder takes precedence, so a document of the same name is then not read.
    if (auto it = builders.find(scene.name()); it != builders.end()) {
        it->second(scene);
        return;
    }
    // A scene document is copied into the scene like a template, without the
    // "(Clone)" names, so references between its roots are kept.
    const std::string path = DocumentPath(scene.name());
    const auto* roots = Resources::LoadTemplateRoots(path);
    if (!roots) {
        // A broken document has had its line from the loader; the scene stays empty.
        if (!Resources::ReadText(path)) Log::Error("[SceneManager] scene document missing: " + scene.name());
        return;
    }
    // All roots are copied in one call before the first is placed; copying them one by one would
    // lose the links between them.
    std::vector<const GameObject*> sources(roots->begin(), roots->end());
    for (GameObject* copy : ObjectCopier::CopyDetached(sources)) ObjectCopier::Place(copy, nullptr, &scene);
}

}  // namespace engine
