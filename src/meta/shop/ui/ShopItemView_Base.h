// An item tile's elements: its button, the owned and not-bought backgrounds,
// the selection mark, the video count box, the icon, the lock pictures, the
// roulette focus and the coming-soon text.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Shop::UI {

class ShopItemView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_Self;
    engine::Ref<engine::GameObject> GO_BG_StyleA;
    engine::Ref<engine::GameObject> GO_BG_StyleB;
    engine::Ref<engine::GameObject> GO_BG_StyleB_2;
    engine::Ref<engine::GameObject> GO_BG_NotBuyStyleA;
    engine::Ref<engine::GameObject> GO_BG_NotBuyStyleB;
    engine::Ref<engine::GameObject> GO_Selected;
    engine::Ref<engine::GameObject> GO_AdsCostBox;
    engine::Ref<engine::Image> IMG_Icon;
    engine::Ref<engine::Image> IMG_LockedStyleA;
    engine::Ref<engine::Image> IMG_LockedStyleB;
    engine::Ref<engine::Image> IMG_Focus;
    engine::Ref<engine::Text> TMP_AdsCost;
    engine::Ref<engine::Text> TMP_ComingSoon;
};

}  // namespace Kestrun::Shop::UI
