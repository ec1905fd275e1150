// Loading scenes by name or build index. A load replaces every loaded scene but
// the one that holds objects marked to survive loads. LoadScene completes in the
// scene-load phase of the next frame; LoadSceneAsync one frame later and then
// calls its completion callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace engine {

class Scene;

class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : progress_; }
    const std::string& sceneName() const { return sceneName_; }
    // Runs when the load completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

  private:
    friend class Engine;
    friend class SceneManager;
    std::string sceneName_;
    bool done_ = false;
    float progress_ = 0.f;
    int framesLeft_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // The scenes of the build, by index ("Loader", "GameScene", ...).
    static void SetBuildScenes(std::vector<std::string> names);
    static const std::vector<std::string>& BuildScenes();
    // A scene built by code instead of a "Scenes/<name>" document.
    static void RegisterScene(std::string name, Builder builder);
    static bool SceneExists(std::string_view name);

    static Scene* GetActiveScene();
    static size_t sceneCount();
    static Scene* GetSceneAt(size_t index);
    static Scene* GetSceneByName(std::string_view name);

    // False (with a log line) for a scene that is not in the build.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once; for start-up and tests, never from inside a frame.
    static bool LoadSceneNow(std::string_view name);

    // Raised after a scene finished loading.
    static Event<Scene*>& sceneLoaded();
};

}  // namespace engine
