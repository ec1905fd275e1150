/*
 * Fades the blind with one routine at a time and switches the small indicator on and off. A show
 * or hide that changes the state sets its flag, ends the running fade (whose callback runs at
 * once), stores its own callback and starts the new fade. The fade runs the stored callback when
 * it lands, and for a hide that callback also switches the blind object off.
 */
#include "kit/ui/LoadingView.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace QuillnestAssets::Loading {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

void LoadingView::Awake() {
    LoadingView_Base::Awake();
    // The blind starts clear so the first fade-in starts from nothing.
    if (engine::Image* blind = CLS_FullOfScreen.IMG_Blind.Get()) blind->color.a = 0.f;
}

// The pending callback is taken out before it runs, so a callback that starts
// another fade keeps that fade's callback.
void LoadingView::RunPending() {
    Callback pending = std::move(_fullOfScreenDoneCallback);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly.
    _fullOfScreenDoneCallback = nullptr;
    if (pending) pending();
}

void LoadingView::StopFade() {
    if (!_coFullScreen.IsRunning()) return;
    StopCoroutine(_coFullScreen);
    _coFullScreen = {};
    RunPending();
}

void LoadingView::ShowFullScreen(float fadeInTime, Callback doneCallback) {
    // Has to come before the flag below is set, because HidePartOfScreen does nothing while the
    // blind counts as shown.
    if (IsShownPartOfScreen) HidePartOfScreen();
    if (IsShownFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    IsShownFullOfScreen = true;
    // Must run before the object is activated: a hide cut short here switches the blind off in its
    // callback, which would otherwise undo the activation.
    StopFade();
    SetActive(CLS_FullOfScreen.GO_Self, true);
    _fullOfScreenDoneCallback = std::move(doneCallback);
    StartFade(1.f, fadeInTime);
}

void LoadingView::HideFullScreen(float fadeOutTime, Callback doneCallback) {
    if (!IsShownFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    IsShownFullOfScreen = false;
    StopFade();
    engine::Ref<engine::GameObject> full = CLS_FullOfScreen.GO_Self;
    // The object stays active until the fade lands or is cut, and is off by the time the caller's
    // callback runs.
    _fullOfScreenDoneCallback = [full, done = std::move(doneCallback)] {
        SetActive(full, false);
        if (done) done();
    };
    StartFade(0.f, fadeOutTime);
}

void LoadingView::StartFade(float alphaDest, float duration) {
    const uint64_t fade = ++_fadeCount;
    engine::RoutineHandle handle = StartCoroutine(Co_Fade(alphaDest, duration, fade));
    // The fade may already be over, and its callback may have started another:
    // the handle kept is always that of the fade actually running.
    if (fade == _fadeCount) _coFullScreen = std::move(handle);
}

engine::Routine LoadingView::Co_Fade(float alphaDest, float duration, uint64_t fade) {
    engine::Image* blind = CLS_FullOfScreen.IMG_Blind.Get();
    // Starting from the present colour lets a fade follow a cut one without a jump: from alpha 0.4
    // to 0 over 0.25 s, it stands at 0.2 after 0.125 s.
    const engine::Color begin = blind ? blind->color : engine::Color::Clear();
    engine::Color end = begin;
    end.a = alphaDest;
    float timer = 0.f;
    while (timer < duration) {
        // Looked up again on each pass, since the image may be destroyed while the routine waits;
        // the timer and the callback carry on without it.
        if (engine::Image* b = CLS_FullOfScreen.IMG_Blind.Get())
            b->color = engine::Color::Lerp(begin, end, timer / duration);
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
    }
    if (engine::Image* b = CLS_FullOfScreen.IMG_Blind.Get()) b->color = end;
    // Cleared before the callback runs, so a callback that shows or hides the blind does not make
    // StopFade stop the very routine it is called from.
    if (fade == _fadeCount) _coFullScreen = {};
    RunPending();
}

void LoadingView::ShowPartOfScreen() {
    if (IsShownFullOfScreen || IsShownPartOfScreen) return;
    IsShownPartOfScreen = true;
    _loadingIconRotZ = 0.f;
    SetActive(CLS_PartOfScreen.GO_Self, true);
    if (engine::RectTransform* icon = CLS_PartOfScreen.RTF_Icon.Get())
        icon->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void LoadingView::HidePartOfScreen() {
    if (IsShownFullOfScreen || !IsShownPartOfScreen) return;
    IsShownPartOfScreen = false;
    SetActive(CLS_PartOfScreen.GO_Self, false);
}

void LoadingView::Update() {
    if (!IsShownPartOfScreen) return;
    if (engine::RectTransform* icon = CLS_PartOfScreen.RTF_Icon.Get())
        icon->transform()->SetLocalEulerAngles({0.f, 0.f, _loadingIconRotZ});
    // One clockwise turn per second.
    _loadingIconRotZ -= 360.f * engine::Time::DeltaTime();
    // Adds a turn back to keep the number small: -365 becomes -5, which looks the same.
    if (_loadingIconRotZ < -360.f) _loadingIconRotZ += 360.f;
}

}  // namespace QuillnestAssets::Loading

ENGINE_REGISTER_TYPE(QuillnestAssets::Loading::LoadingView, "QuillnestAssets::Loading::LoadingView") {
    type.Base<QuillnestAssets::Loading::LoadingView_Base>();
}
