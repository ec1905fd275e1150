#include "app/core/Loader.h"

#include "app/core/App.h"
#include "app/core/StartPrefetch.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

using Quillnest::Core::Loader;

ENGINE_REGISTER_TYPE(Quillnest::Core::Loader, "Quillnest::Core::Loader") {
    type.Field("_LogoAni", &Loader::_LogoAni);
}

namespace Quillnest::Core {

namespace {
// Where the scene manager finds a scene's document.
const std::string kSceneDocumentFolder = "Scenes/";
}  // namespace

void Loader::ResetForTests() {
    _isDone = false;
    _onLoadComplete.Clear();
    NextSceneIdx = 1;
}

void Loader::Start() {
    // The game scene's document is read while the application starts its services.
    const auto& scenes = engine::SceneManager::BuildScenes();
    if (NextSceneIdx >= 0 && static_cast<size_t>(NextSceneIdx) < scenes.size())
        engine::Resources::PrefetchTemplate(kSceneDocumentFolder + scenes[static_cast<size_t>(NextSceneIdx)]);
    StartPrefetch::Start();
    StartCoroutine(Co_Load());
}

engine::Routine Loader::Co_Load() {
    engine::DontDestroyOnLoad(gameObject());
    while (!App::IsInitialized()) co_await engine::NextFrame{};

    // The engine's input dispatcher is one service for every scene, so unlike a
    // dispatcher object of the loader scene there is nothing to take down here.
    engine::SceneManager::LoadScene(NextSceneIdx);
    if (engine::Component* logo = _LogoAni.Get()) logo->SetEnabled(true);
    co_await engine::WaitForSeconds{LOGO_SECONDS};

    _onLoadComplete.Invoke();
    _onLoadComplete.Clear();
    _isDone = true;
    engine::Destroy(gameObject());
}

}  // namespace Quillnest::Core
