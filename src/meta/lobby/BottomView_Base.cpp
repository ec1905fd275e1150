/*
 * Registers each element reference under a string equal to its member name and links the type to
 * UIBase, so BottomView, which names this type as its base, need not list them again. Name and
 * member pointer are written separately, so renaming a member does not change its registered name.
 */
#include "meta/lobby/BottomView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Lobby::UI::BottomView_Base;

// The string spells out the full namespace; the using declaration shortens just the C++ name.
ENGINE_REGISTER_TYPE(BottomView_Base, "Kestrun::Lobby::UI::BottomView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_StartLevel", &BottomView_Base::BTN_StartLevel)
        .Field("BTN_OfflineReward", &BottomView_Base::BTN_OfflineReward)
        .Field("IMG_StartRedDot", &BottomView_Base::IMG_StartRedDot)
        .Field("IMG_StartIcon", &BottomView_Base::IMG_StartIcon)
        .Field("IMG_StartGemIcon", &BottomView_Base::IMG_StartGemIcon)
        .Field("IMG_OfflineRedDot", &BottomView_Base::IMG_OfflineRedDot)
        .Field("IMG_OfflineIcon", &BottomView_Base::IMG_OfflineIcon)
        .Field("IMG_OfflineGemIcon", &BottomView_Base::IMG_OfflineGemIcon)
        .Field("RTF_StartLevelAlign", &BottomView_Base::RTF_StartLevelAlign)
        .Field("RTF_StartLevelAdAlign", &BottomView_Base::RTF_StartLevelAdAlign)
        .Field("RTF_OfflineRewardAlign", &BottomView_Base::RTF_OfflineRewardAlign)
        .Field("RTF_OfflineRewardAdAlign", &BottomView_Base::RTF_OfflineRewardAdAlign)
        .Field("TMP_StartLevel", &BottomView_Base::TMP_StartLevel)
        .Field("TMP_StartLevelCost", &BottomView_Base::TMP_StartLevelCost)
        .Field("TMP_OfflineReward", &BottomView_Base::TMP_OfflineReward)
        .Field("TMP_OfflineRewardCost", &BottomView_Base::TMP_OfflineRewardCost);
}
