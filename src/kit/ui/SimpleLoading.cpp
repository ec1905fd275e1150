/*
 * Keeps one loading overlay per engine run and forwards show and hide requests to it. Instance
 * creates the object and its view together. When the view could not be made or has been destroyed,
 * both flags read false and a full-screen request runs its callback at once, whatever the fade
 * time.
 */
#include "kit/ui/SimpleLoading.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "kit/util/ObjectUtil.h"

namespace QuillnestAssets::Loading {

SimpleLoading& SimpleLoading::Instance() {
    // One per engine run: the singleton of an earlier engine (tests, a
    // restarted front end) is dropped rather than pointing at its dead view.
    static std::unique_ptr<SimpleLoading> instance;
    const engine::Engine* e = engine::Engine::Current();
    const uint64_t serial = e ? e->serial() : 0;
    // Only the serial is compared, not the view, so CreateView runs once per serial and a failed
    // attempt is not repeated within the same run.
    if (instance && instance->engineSerial_ == serial) return *instance;
    // This destroys the earlier object, so a reference from Instance must not be kept across
    // engine runs.
    instance.reset(new SimpleLoading());
    // Set before CreateView, so that a call to Instance made while the view is being built finds
    // this object and does not start another.
    instance->engineSerial_ = serial;
    instance->CreateView();
    return *instance;
}

void SimpleLoading::CreateView() {
    engine::GameObject* prefab = engine::Resources::LoadTemplate("LoadingView");
    if (!prefab) {
        engine::Log::Error("[SimpleLoading.Instance] LoadingView 생성에 실패했습니다.");
        return;
    }
    LoadingView* view = Quillnest::Util::ObjectUtil::Instantiate<LoadingView>(prefab, nullptr);
    if (!view) {
        engine::Log::Error("[SimpleLoading.Instance] LoadingView Instantiate 에 실패했습니다.");
        return;
    }
    engine::DontDestroyOnLoad(view->gameObject());
    _view = view;
}

bool SimpleLoading::IsShownFullOfScreen() const {
    return _view && _view->IsShownFullOfScreen;
}
bool SimpleLoading::IsShownPartOfScreen() const {
    return _view && _view->IsShownPartOfScreen;
}

void SimpleLoading::ShowFullScreen(float fadeInTime, std::function<void()> doneCallback) {
    if (LoadingView* v = _view.Get())
        v->ShowFullScreen(fadeInTime, std::move(doneCallback));
    else if (doneCallback)
        doneCallback();
}

void SimpleLoading::HideFullScreen(float fadeOutTime, std::function<void()> doneCallback) {
    if (LoadingView* v = _view.Get())
        v->HideFullScreen(fadeOutTime, std::move(doneCallback));
    else if (doneCallback)
        doneCallback();
}

void SimpleLoading::ShowPartOfScreen() {
    if (LoadingView* v = _view.Get()) v->ShowPartOfScreen();
}

void SimpleLoading::HidePartOfScreen() {
    if (LoadingView* v = _view.Get()) v->HidePartOfScreen();
}

}  // namespace QuillnestAssets::Loading
