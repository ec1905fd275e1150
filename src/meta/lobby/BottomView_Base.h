// The lobby's upgrade elements: the start-level and offline-reward buttons,
// their red dots, icons, coin icons, price and video boxes and texts.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

// Holds the element references that BottomView reads with Get() and has no logic of its own.
// BottomView tests an element for null before changing it, so one that is not set is skipped.
class BottomView_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::Button> BTN_StartLevel;
    engine::Ref<engine::Button> BTN_OfflineReward;
    engine::Ref<engine::Image> IMG_StartRedDot;
    engine::Ref<engine::Image> IMG_StartIcon;
    engine::Ref<engine::Image> IMG_StartGemIcon;
    engine::Ref<engine::Image> IMG_OfflineRedDot;
    engine::Ref<engine::Image> IMG_OfflineIcon;
    engine::Ref<engine::Image> IMG_OfflineGemIcon;
    // Shown in turn with the ad box below: Refresh switches one on and the other off.
    engine::Ref<engine::RectTransform> RTF_StartLevelAlign;
    engine::Ref<engine::RectTransform> RTF_StartLevelAdAlign;
    engine::Ref<engine::RectTransform> RTF_OfflineRewardAlign;
    engine::Ref<engine::RectTransform> RTF_OfflineRewardAdAlign;
    engine::Ref<engine::Text> TMP_StartLevel;
    engine::Ref<engine::Text> TMP_StartLevelCost;
    // Shows level times amount as a bare number, while TMP_StartLevel gets a prefix.
    engine::Ref<engine::Text> TMP_OfflineReward;
    engine::Ref<engine::Text> TMP_OfflineRewardCost;
};

}  // namespace Kestrun::Lobby::UI
