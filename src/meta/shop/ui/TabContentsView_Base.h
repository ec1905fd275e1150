// A tab's contents elements: the random purchase buttons (open and locked) and
// their texts, the coins-for-video button, the page buttons, the special
// message of video pages, the background and the root the pages sit under.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Shop::UI {

class TabContentsView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_BuyRandom;
    engine::Ref<engine::Button> BTN_BuyRandomItemLocked;
    engine::Ref<engine::Button> BTN_AdsMoreCoin;
    engine::Ref<engine::Button> BTN_ToBeforeList;
    engine::Ref<engine::Button> BTN_ToNextList;
    engine::Ref<engine::GameObject> GO_BuyRandomItemBtns;
    engine::Ref<engine::GameObject> GO_SpecialMessage;
    engine::Ref<engine::Image> IMG_bg;
    engine::Ref<engine::Image> IMG_ToBeforeList;
    engine::Ref<engine::Image> IMG_ToNextList;
    engine::Ref<engine::Text> TMP_AdsMoreCoin;
    engine::Ref<engine::Text> TMP_AdsMoreCoinValue;
    engine::Ref<engine::Text> TMP_BuyRandomCost;
    engine::Ref<engine::Text> TMP_SpecialMessage;
    engine::Ref<engine::Text> TMP_BuyRandom;
    engine::Ref<engine::Text> TMP_BuyRandomLocked;
    engine::Ref<engine::Text> TMP_BuyRandomCostLocked;
    engine::Ref<engine::Transform> TF_ContentsViewRoot;
};

}  // namespace Kestrun::Shop::UI
