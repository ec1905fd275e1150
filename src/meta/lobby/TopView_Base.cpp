/*
 * Registers the top bar's button and its three texts with the engine's reflection; TopView names
 * this type as its base.
 */
#include "meta/lobby/TopView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Lobby::UI::TopView_Base;

ENGINE_REGISTER_TYPE(TopView_Base, "Kestrun::Lobby::UI::TopView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_Option", &TopView_Base::BTN_Option)
        .Field("TMP_Coin", &TopView_Base::TMP_Coin)
        .Field("TMP_FXCoin", &TopView_Base::TMP_FXCoin)
        .Field("TMP_Stage", &TopView_Base::TMP_Stage);
}
