// A hand-test view for toasts: each button of the list shows the text at the
// same place in the text list. Buttons not in the list are ignored.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace QuillnestAssets::UI {

class ToastMessageTestView : public Quillnest::UIv2::UIBase {
  public:
    // Editor-set, matched by index.
    std::vector<engine::Ref<engine::Button>> LIST_BTN_ShowMessage;
    std::vector<engine::Ref<engine::Text>> LIST_TMP_Message;

    void OnButtonEvent(engine::Button* button) override;
};

}  // namespace QuillnestAssets::UI
