#include "app/core/Loader.h"

#include "app/core/App.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/SceneManager.h"

using Quillnest::Core::Loader;

ENGINE_REGISTER_TYPE(Quillnest::Core::Loader, "Quillnest::Core::Loader") {
    type.Field("_LogoAni", &Loader::_LogoAni);
}

namespace Quillnest::Core {

void Loader::ResetForTests() {
    _isDone = false;
    _onLoadComplete.Clear();
    NextSceneIdx = 1;
}

void Loader::Start() {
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
