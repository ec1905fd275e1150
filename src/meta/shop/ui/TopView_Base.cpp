/*
 * Registers the top bar's exit button and coin texts with reflection, each under a string equal to
 * its member name.
 */
#include "meta/shop/ui/TopView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Shop::UI::TopView_Base;

ENGINE_REGISTER_TYPE(TopView_Base, "Kestrun::Shop::UI::TopView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_Exit", &TopView_Base::BTN_Exit)
        .Field("TMP_Coin", &TopView_Base::TMP_Coin)
        .Field("TMP_FXCoin", &TopView_Base::TMP_FXCoin);
}
