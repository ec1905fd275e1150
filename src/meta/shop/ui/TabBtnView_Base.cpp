/*
 * Registers a tab button's elements for reflection by name; TabBtnView names this type as its
 * base.
 */
#include "meta/shop/ui/TabBtnView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Shop::UI::TabBtnView_Base;

ENGINE_REGISTER_TYPE(TabBtnView_Base, "Kestrun::Shop::UI::TabBtnView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_Self", &TabBtnView_Base::BTN_Self)
        .Field("IMG_bg", &TabBtnView_Base::IMG_bg)
        .Field("TMP_TabTitle", &TabBtnView_Base::TMP_TabTitle);
}
