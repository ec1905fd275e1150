// The toast view's elements: the text it shows.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace QuillnestAssets::UI {

class ToastMessageView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Text> TMP_Message;
};

}  // namespace QuillnestAssets::UI
