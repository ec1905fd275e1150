/*
 * Registers the elements of an item tile for reflection, pairing a string name with a member
 * pointer for each. ShopItemView's own registration lists no fields and names this type as its
 * base.
 */
#include "meta/shop/ui/ShopItemView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Shop::UI::ShopItemView_Base;

ENGINE_REGISTER_TYPE(ShopItemView_Base, "Kestrun::Shop::UI::ShopItemView_Base") {
    // Each name repeats the spelling of its member; a reference added to the class needs its own
    // entry here, and a renamed one needs both parts changed.
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_Self", &ShopItemView_Base::BTN_Self)
        .Field("GO_BG_StyleA", &ShopItemView_Base::GO_BG_StyleA)
        .Field("GO_BG_StyleB", &ShopItemView_Base::GO_BG_StyleB)
        .Field("GO_BG_StyleB_2", &ShopItemView_Base::GO_BG_StyleB_2)
        .Field("GO_BG_NotBuyStyleA", &ShopItemView_Base::GO_BG_NotBuyStyleA)
        .Field("GO_BG_NotBuyStyleB", &ShopItemView_Base::GO_BG_NotBuyStyleB)
        .Field("GO_Selected", &ShopItemView_Base::GO_Selected)
        .Field("GO_AdsCostBox", &ShopItemView_Base::GO_AdsCostBox)
        .Field("IMG_Icon", &ShopItemView_Base::IMG_Icon)
        .Field("IMG_LockedStyleA", &ShopItemView_Base::IMG_LockedStyleA)
        .Field("IMG_LockedStyleB", &ShopItemView_Base::IMG_LockedStyleB)
        .Field("IMG_Focus", &ShopItemView_Base::IMG_Focus)
        .Field("TMP_AdsCost", &ShopItemView_Base::TMP_AdsCost)
        .Field("TMP_ComingSoon", &ShopItemView_Base::TMP_ComingSoon);
}
