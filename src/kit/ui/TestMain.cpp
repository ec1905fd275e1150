/*
 * Polls four number keys each frame and passes a press on to the shared overlay, which is created
 * on the first request if nothing else has used it yet.
 */
#include "kit/ui/TestMain.h"

#include "engine/Reflect.h"
#include "engine/input/Input.h"
#include "kit/ui/SimpleLoading.h"

namespace QuillnestAssets::Loading {

void TestMain::Start() {
    if (engine::Button* button = BTN_Test.Get()) {
        button->onClick.Clear();
        button->onClick.Subscribe([] {});
    }
}

void TestMain::Update() {
    using engine::Input;
    using engine::KeyCode;
    // One request a frame: the first key found down wins.
    if (Input::GetKeyDown(KeyCode::Alpha1)) {
        // The null callback becomes an empty std::function, which is tested before it is called.
        SimpleLoading::Instance().ShowFullScreen(FADE_TIME, nullptr);
    } else if (Input::GetKeyDown(KeyCode::Alpha2)) {
        SimpleLoading::Instance().HideFullScreen(FADE_TIME, nullptr);
    } else if (Input::GetKeyDown(KeyCode::Alpha4)) {
        // Ignored while the blind is shown, but accepted right after key 2, as the flag drops
        // before the fade-out starts.
        SimpleLoading::Instance().ShowPartOfScreen();
    } else if (Input::GetKeyDown(KeyCode::Alpha5)) {
        SimpleLoading::Instance().HidePartOfScreen();
    }
}

}  // namespace QuillnestAssets::Loading

ENGINE_REGISTER_TYPE(QuillnestAssets::Loading::TestMain, "QuillnestAssets::Loading::TestMain") {
    type.Field("BTN_Test", &QuillnestAssets::Loading::TestMain::BTN_Test);
}
