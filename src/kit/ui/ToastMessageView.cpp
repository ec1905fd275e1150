/*
 * Shows a toast by writing the message into the text element and then setting the animator's
 * trigger. Either element may be unset, in which case its step is skipped.
 */
#include "kit/ui/ToastMessageView.h"

#include "engine/Reflect.h"

namespace QuillnestAssets::UI {

void ToastMessageView::Show(const std::string& message) {
    if (engine::Text* text = TMP_Message.Get()) text->text = message;
    if (engine::Animator* animator = _animator.Get()) {
        // A trigger still set from a toast that has not played yet would fire twice.
        if (_isPlayedAnyOne) animator->ResetTrigger(SHOW_TRIGGER);
        animator->SetTrigger(SHOW_TRIGGER);
    }
    // Set on every call, even with no animator. The first call therefore skips the trigger reset
    // and later ones do it.
    _isPlayedAnyOne = true;
}

}  // namespace QuillnestAssets::UI

ENGINE_REGISTER_TYPE(QuillnestAssets::UI::ToastMessageView_Base,
                     "QuillnestAssets::UI::ToastMessageView_Base") {
    type.Base<Quillnest::UIv2::UIBase>().Field("TMP_Message",
                                               &QuillnestAssets::UI::ToastMessageView_Base::TMP_Message);
}
ENGINE_REGISTER_TYPE(QuillnestAssets::UI::ToastMessageView, "QuillnestAssets::UI::ToastMessageView") {
    type.Base<QuillnestAssets::UI::ToastMessageView_Base>().Field(
        "_animator", &QuillnestAssets::UI::ToastMessageView::_animator);
}
