/*
 * Turns a button press into a toast by finding the button's index in one list and taking the text
 * at that index in the other. Nothing happens for a null button or one that is not listed.
 */
#include "kit/ui/ToastMessageTestView.h"

#include "engine/Reflect.h"
#include "kit/ui/ToastMessage.h"

namespace QuillnestAssets::UI {

void ToastMessageTestView::OnButtonEvent(engine::Button* button) {
    if (!button) return;
    for (size_t i = 0; i < LIST_BTN_ShowMessage.size(); ++i) {
        if (LIST_BTN_ShowMessage[i].Get() != button) continue;
        // A button without a text at its place has nothing to show.
        const engine::Text* text = i < LIST_TMP_Message.size() ? LIST_TMP_Message[i].Get() : nullptr;
        if (text) ToastMessage::Show(text->text);
        // The first match ends the search, so a button listed twice uses its earlier index.
        return;
    }
}

}  // namespace QuillnestAssets::UI

ENGINE_REGISTER_TYPE(QuillnestAssets::UI::ToastMessageTestView, "QuillnestAssets::UI::ToastMessageTestView") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("LIST_BTN_ShowMessage", &QuillnestAssets::UI::ToastMessageTestView::LIST_BTN_ShowMessage)
        .Field("LIST_TMP_Message", &QuillnestAssets::UI::ToastMessageTestView::LIST_TMP_Message);
}
