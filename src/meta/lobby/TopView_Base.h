// The lobby's top bar elements: the options button, the coin texts and the
// stage label.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

class TopView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_Option;
    engine::Ref<engine::Text> TMP_Coin;
    engine::Ref<engine::Text> TMP_FXCoin;
    engine::Ref<engine::Text> TMP_Stage;
};

}  // namespace Kestrun::Lobby::UI
