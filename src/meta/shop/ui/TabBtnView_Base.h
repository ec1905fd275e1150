// A tab button's elements: the button, its background and its title.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Shop::UI {

class TabBtnView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_Self;
    engine::Ref<engine::Image> IMG_bg;
    engine::Ref<engine::Text> TMP_TabTitle;
};

}  // namespace Kestrun::Shop::UI
