/*
 * Registers the result view's elements with the engine's reflection, so the members that
 * ResultView drives can be found by name. The counting panel's struct is registered as a type of
 * its own and then appears as a single field of the view. ResultView adds no fields in its
 * registration and names this type as its base.
 */
#include "meta/lobby/ResultView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Lobby::UI::ResultView_Base;

ENGINE_REGISTER_TYPE(ResultView_Base::IncreaseCoin, "Kestrun::Lobby::UI::ResultView_Base::IncreaseCoin") {
    // Each row has a caption and a value text; Co_Increase fills the captions and sets both values
    // to "0" before it counts.
    type.Field("GO_Self", &ResultView_Base::IncreaseCoin::GO_Self)
        .Field("RTF_Self", &ResultView_Base::IncreaseCoin::RTF_Self)
        .Field("TMP_BonusCaption", &ResultView_Base::IncreaseCoin::TMP_BonusCaption)
        .Field("TMP_BonusValue", &ResultView_Base::IncreaseCoin::TMP_BonusValue)
        .Field("TMP_BossCaption", &ResultView_Base::IncreaseCoin::TMP_BossCaption)
        .Field("TMP_BossValue", &ResultView_Base::IncreaseCoin::TMP_BossValue);
}
ENGINE_REGISTER_TYPE(ResultView_Base, "Kestrun::Lobby::UI::ResultView_Base") {
    // LIST_IMG_Chest is indexed by chest picture number, 0 to 2, so its order decides which chest
    // a zone shows.
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("CLS_IncreaseCoin", &ResultView_Base::CLS_IncreaseCoin)
        .Field("BTN_Ads", &ResultView_Base::BTN_Ads)
        .Field("BTN_NextStage", &ResultView_Base::BTN_NextStage)
        .Field("GO_ResultView_Image_Dim", &ResultView_Base::GO_ResultView_Image_Dim)
        .Field("GO_RewardInfoGroup", &ResultView_Base::GO_RewardInfoGroup)
        .Field("GO_MiddleResult", &ResultView_Base::GO_MiddleResult)
        .Field("IMG_GaugePoint", &ResultView_Base::IMG_GaugePoint)
        .Field("RTF_EarnedCoinAlign", &ResultView_Base::RTF_EarnedCoinAlign)
        .Field("TMP_RewardAddGemValue", &ResultView_Base::TMP_RewardAddGemValue)
        .Field("TMP_RewardAdd", &ResultView_Base::TMP_RewardAdd)
        .Field("TMP_NextStageCaption", &ResultView_Base::TMP_NextStageCaption)
        .Field("TMP_ResultTitle", &ResultView_Base::TMP_ResultTitle)
        .Field("TMP_EarnedMsg", &ResultView_Base::TMP_EarnedMsg)
        .Field("TMP_EarnedCoinAmount", &ResultView_Base::TMP_EarnedCoinAmount)
        .Field("TF_Gauge", &ResultView_Base::TF_Gauge)
        .Field("LIST_IMG_Chest", &ResultView_Base::LIST_IMG_Chest);
}
