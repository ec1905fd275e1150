/*
 * Awake looks up the Button on the same object and subscribes a handler that loads the scene;
 * without a button it logs an error and does nothing more.
 */
#include "app/core/SceneLinkButton.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"

using Quillnest::Core::SceneLinkButton;

ENGINE_REGISTER_TYPE(Quillnest::Core::SceneLinkButton, "Quillnest::Core::SceneLinkButton") {
    type.Field("sceneName", &SceneLinkButton::sceneName);
}

namespace Quillnest::Core {

void SceneLinkButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("[SceneLinkButton.Awake] 버튼이 없습니다: " + name());
        return;
    }
    // Copied here, so changing sceneName after Awake does not change where the button leads.
    const std::string scene = sceneName;
    button->onClick.Subscribe(this, [scene] { engine::SceneManager::LoadScene(scene); });
}

}  // namespace Quillnest::Core
