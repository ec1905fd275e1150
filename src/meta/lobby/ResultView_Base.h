// The result view's elements: the counting panel with the bonus and boss
// rows, the reward panel with the gauge, its arrow and the chest pictures, the
// two buttons and the captions.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

class ResultView_Base : public Quillnest::UIv2::UIBase {
  public:
    struct IncreaseCoin {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Text> TMP_BonusCaption;
        engine::Ref<engine::Text> TMP_BonusValue;
        engine::Ref<engine::Text> TMP_BossCaption;
        engine::Ref<engine::Text> TMP_BossValue;
    };

    IncreaseCoin CLS_IncreaseCoin;
    engine::Ref<engine::Button> BTN_Ads;
    engine::Ref<engine::Button> BTN_NextStage;
    engine::Ref<engine::GameObject> GO_ResultView_Image_Dim;
    engine::Ref<engine::GameObject> GO_RewardInfoGroup;
    engine::Ref<engine::GameObject> GO_MiddleResult;
    engine::Ref<engine::Image> IMG_GaugePoint;
    engine::Ref<engine::RectTransform> RTF_EarnedCoinAlign;
    engine::Ref<engine::Text> TMP_RewardAddGemValue;
    engine::Ref<engine::Text> TMP_RewardAdd;
    engine::Ref<engine::Text> TMP_NextStageCaption;
    engine::Ref<engine::Text> TMP_ResultTitle;
    engine::Ref<engine::Text> TMP_EarnedMsg;
    engine::Ref<engine::Text> TMP_EarnedCoinAmount;
    engine::Ref<engine::Transform> TF_Gauge;
    std::vector<engine::Ref<engine::Image>> LIST_IMG_Chest;
};

}  // namespace Kestrun::Lobby::UI
