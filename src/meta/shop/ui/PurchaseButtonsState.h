// What a tab shows under its page: the random purchase (open or locked) with
// its price and the coins-for-video button, or the special message on a page of
// video items. Worked out from the page's items and the profile's coins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/statics/ShopItem.h"

namespace Kestrun::Shop::UI {

struct PurchaseButtonsState {
    bool showButtons = true;          // GO_BuyRandomItemBtns
    bool showSpecialMessage = false;  // GO_SpecialMessage
    bool showBuyRandom = false;
    bool showBuyRandomLocked = false;
    bool showAdsMoreCoin = true;
    int32_t price = 0;
    std::string priceText;     // grouped digits
    std::string adsCoinValue;  // "+" and the coins a watched video grants

    static PurchaseButtonsState Of(Quillnest::Statics::EShopMainCategory mainCategory,
                                   const std::vector<const Quillnest::Statics::ShopItem*>& pageItems);
};

// The items of a page the random purchase draws from: RandomGroup items of the
// first item's group that are not owned, in page order.
std::vector<const Quillnest::Statics::ShopItem*> RandomCandidates(
    const std::vector<const Quillnest::Statics::ShopItem*>& pageItems);

// Coins a watched shop video grants: the category's configured reward, 500 when
// that is 0 (or missing) or the category is neither skins nor weapons.
int32_t AdsRewardCoin(Quillnest::Statics::EShopMainCategory mainCategory);
// The raw configured reward text of the category ("" when missing).
std::string AdsRewardText(Quillnest::Statics::EShopMainCategory mainCategory);

}  // namespace Kestrun::Shop::UI
