// The run's heads-up display elements: the stage label and the diamond
// counter, the developer stage panel with its number field and jump buttons,
// and the result panel with its two counts, its prompt and its two buttons.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "kit/ui/UIBase.h"

namespace Kestrun {

class BattleUIMain_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<engine::GameObject> GO_RunHud;  // stage label and counter, dormant unless a scene wires them
    engine::Ref<engine::Text> stageNumText;
    engine::Ref<engine::Text> totalDiaCountText;

    engine::Ref<engine::GameObject> _stageCheatObj;
    engine::Ref<engine::InputField> _cheat_StageInputField;
    engine::Ref<engine::Button> BTN_CheatGoLevel;
    engine::Ref<engine::Button> BTN_CheatPrevLevel;
    engine::Ref<engine::Button> BTN_CheatNextLevel;

    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::Text> bonusDiaCountText;
    engine::Ref<engine::Text> bossDiaCountText;
    engine::Ref<engine::GameObject> goToNextStageText;
    engine::Ref<engine::Button> BTN_Ads;
    engine::Ref<engine::Button> BTN_NextStage;
    engine::Ref<engine::Text> TMP_AdsCoinAmount;
};

}  // namespace Kestrun
