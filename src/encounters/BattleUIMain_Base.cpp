/*
 * Registers the run screen's widget references for reflection and adds no behaviour of its own.
 * Each string is the name a field is registered under, so renaming a member should leave the
 * string alone, or data using the old name no longer matches. A reference that is not filled stays
 * null, so code using these widgets has to check each one, as BattleUIManager does.
 */
#include "encounters/BattleUIMain_Base.h"

#include "engine/Reflect.h"

using Kestrun::BattleUIMain_Base;

ENGINE_REGISTER_TYPE(BattleUIMain_Base, "Kestrun::BattleUIMain_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("GO_RunHud", &BattleUIMain_Base::GO_RunHud)
        .Field("stageNumText", &BattleUIMain_Base::stageNumText)
        .Field("totalDiaCountText", &BattleUIMain_Base::totalDiaCountText)
        .Field("_stageCheatObj", &BattleUIMain_Base::_stageCheatObj)
        .Field("_cheat_StageInputField", &BattleUIMain_Base::_cheat_StageInputField)
        .Field("BTN_CheatGoLevel", &BattleUIMain_Base::BTN_CheatGoLevel)
        .Field("BTN_CheatPrevLevel", &BattleUIMain_Base::BTN_CheatPrevLevel)
        .Field("BTN_CheatNextLevel", &BattleUIMain_Base::BTN_CheatNextLevel)
        .Field("resultPanel", &BattleUIMain_Base::resultPanel)
        .Field("bonusDiaCountText", &BattleUIMain_Base::bonusDiaCountText)
        .Field("bossDiaCountText", &BattleUIMain_Base::bossDiaCountText)
        .Field("goToNextStageText", &BattleUIMain_Base::goToNextStageText)
        .Field("BTN_Ads", &BattleUIMain_Base::BTN_Ads)
        .Field("BTN_NextStage", &BattleUIMain_Base::BTN_NextStage)
        .Field("TMP_AdsCoinAmount", &BattleUIMain_Base::TMP_AdsCoinAmount);
}
