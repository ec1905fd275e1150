// The top bar's elements: the exit button and the coin texts.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Shop::UI {

class TopView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_Exit;
    engine::Ref<engine::Text> TMP_Coin;
    engine::Ref<engine::Text> TMP_FXCoin;
};

}  // namespace Kestrun::Shop::UI
