/*
 * Passes messages to one shared view that is made on demand. Show drops its message when the view
 * cannot be made; the failure is not remembered, so the next call tries again.
 */
#include "kit/ui/ToastMessage.h"

#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "kit/util/ObjectUtil.h"

namespace QuillnestAssets {

engine::Ref<UI::ToastMessageView> ToastMessage::_view;

void ToastMessage::Show(const std::string& message) {
    if (!TryCreateView()) return;
    _view->Show(message);
}

bool ToastMessage::TryCreateView() {
    if (_view) return true;
    engine::GameObject* prefab = engine::Resources::LoadTemplate("ToastMessageView");
    if (!prefab) {
        engine::Log::Error("[ToastMessage.TryCreateView] 뷰 프리팹 로드에 실패하였습니다.");
        return false;
    }
    UI::ToastMessageView* view =
        Quillnest::Util::ObjectUtil::Instantiate<UI::ToastMessageView>(prefab, nullptr);
    if (!view) {
        engine::Log::Error("[ToastMessage.TryCreateView] 뷰 생성에 실패했습니다.");
        return false;
    }
    engine::DontDestroyOnLoad(view->gameObject());
    // Stored only once creation has succeeded, so the early returns leave the slot without a live
    // view.
    _view = view;
    return true;
}

}  // namespace QuillnestAssets
