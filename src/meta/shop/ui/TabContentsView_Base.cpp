/*
 * Registers the tab contents elements with the engine's reflection, so that code which knows them
 * only by a string can reach the members. It runs no logic of its own: the registration links the
 * type to UIBase and then lists one string and member pointer for each element.
 */
#include "meta/shop/ui/TabContentsView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Shop::UI::TabContentsView_Base;

ENGINE_REGISTER_TYPE(TabContentsView_Base, "Kestrun::Shop::UI::TabContentsView_Base") {
    // The compiler checks the member pointers but not the strings, so a misspelt string still
    // builds. Renaming a member changes the pointer side only; the string has to be changed by
    // hand.
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_BuyRandom", &TabContentsView_Base::BTN_BuyRandom)
        .Field("BTN_BuyRandomItemLocked", &TabContentsView_Base::BTN_BuyRandomItemLocked)
        .Field("BTN_AdsMoreCoin", &TabContentsView_Base::BTN_AdsMoreCoin)
        .Field("BTN_ToBeforeList", &TabContentsView_Base::BTN_ToBeforeList)
        .Field("BTN_ToNextList", &TabContentsView_Base::BTN_ToNextList)
        .Field("GO_BuyRandomItemBtns", &TabContentsView_Base::GO_BuyRandomItemBtns)
        .Field("GO_SpecialMessage", &TabContentsView_Base::GO_SpecialMessage)
        .Field("IMG_bg", &TabContentsView_Base::IMG_bg)
        .Field("IMG_ToBeforeList", &TabContentsView_Base::IMG_ToBeforeList)
        .Field("IMG_ToNextList", &TabContentsView_Base::IMG_ToNextList)
        .Field("TMP_AdsMoreCoin", &TabContentsView_Base::TMP_AdsMoreCoin)
        .Field("TMP_AdsMoreCoinValue", &TabContentsView_Base::TMP_AdsMoreCoinValue)
        .Field("TMP_BuyRandomCost", &TabContentsView_Base::TMP_BuyRandomCost)
        .Field("TMP_SpecialMessage", &TabContentsView_Base::TMP_SpecialMessage)
        .Field("TMP_BuyRandom", &TabContentsView_Base::TMP_BuyRandom)
        .Field("TMP_BuyRandomLocked", &TabContentsView_Base::TMP_BuyRandomLocked)
        .Field("TMP_BuyRandomCostLocked", &TabContentsView_Base::TMP_BuyRandomCostLocked)
        .Field("TF_ContentsViewRoot", &TabContentsView_Base::TF_ContentsViewRoot);
}
