/*
 * Works out the purchase area from a page's items, the owned items and the player's coins. The
 * first item decides the kind of page: Ads gives the special message, RandomGroup the priced
 * purchase, anything else the default state. RandomCandidates applies the same ownership check to
 * list what a draw can give. AdsRewardCoin supplies the amount written on the video button.
 */
#include "meta/shop/ui/PurchaseButtonsState.h"

#include "data/json/LenientValue.h"
#include "data/profile/User.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "data/statics/ShopCostGroup.h"
#include "meta/shop/PurchaseManager.h"

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopCostType;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::RemoteConfig;
using Quillnest::Statics::ShopItem;

namespace {

// Widened to 64 bits before negating, since the lowest int32_t has no positive counterpart. A
// comma goes in where the digits left are a multiple of three: 1234567 has 7 digits, so before
// indices 1 and 4, giving 1,234,567.
std::string Grouped(int32_t value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

std::string AdsRewardText(EShopMainCategory mainCategory) {
    switch (mainCategory) {
        case EShopMainCategory::Weapon:
            return Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(
                RemoteConfig::SHOP_WEAPON_ADS_REWARDCOIN);
        case EShopMainCategory::Skin:
            return Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(
                RemoteConfig::SHOP_SKIN_ADS_REWARDCOIN);
        default:
            return {};
    }
}

int32_t AdsRewardCoin(EShopMainCategory mainCategory) {
    const int32_t reward = Quillnest::Util::IntValue(AdsRewardText(mainCategory));
    // A negative configured reward would take coins for a video: treated as unset.
    return reward > 0 ? reward : 500;
}

std::vector<const ShopItem*> RandomCandidates(const std::vector<const ShopItem*>& pageItems) {
    std::vector<const ShopItem*> out;
    if (pageItems.empty() || !pageItems.front()) return out;
    const ShopItem* first = pageItems.front();
    PurchaseManager& manager = PurchaseManager::Instance();
    for (const ShopItem* item : pageItems)
        if (item && item->CostTypeEnum == EShopCostType::RandomGroup && item->cost == first->cost &&
            !manager.IsPurchasedItem(item))
            out.push_back(item);
    return out;
}

PurchaseButtonsState PurchaseButtonsState::Of(EShopMainCategory mainCategory,
                                              const std::vector<const ShopItem*>& pageItems) {
    PurchaseButtonsState s;
    const ShopItem* first = pageItems.empty() ? nullptr : pageItems.front();
    if (first && first->CostTypeEnum == EShopCostType::Ads) {
        s.showButtons = false;
        s.showSpecialMessage = true;
        s.showAdsMoreCoin = false;
        return s;
    }
    const Quillnest::Statics::ShopCostGroup* group =
        first && first->CostTypeEnum == EShopCostType::RandomGroup ? first->ShopCostGroup() : nullptr;
    // Without a cost group the defaults stand: the video button shows, neither purchase button
    // does, and the texts stay empty.
    if (!group) return s;
    PurchaseManager& manager = PurchaseManager::Instance();
    bool allOwned = true;
    // ComingSoon items are left out, so a page whose other items are all owned counts as complete.
    for (const ShopItem* item : pageItems)
        if (item && item->CostTypeEnum != EShopCostType::ComingSoon && !manager.IsPurchasedItem(item))
            allOwned = false;
    s.price = group->cost;
    const int32_t coins = Quillnest::Core::User::Coin();
    // The two flags are exact opposites. At price 1000 with an item still unowned, 1000 coins open
    // the purchase and 999 lock it; a complete page is locked whatever the coins.
    s.showBuyRandom = !allOwned && coins >= s.price;
    s.showBuyRandomLocked = coins < s.price || allOwned;
    s.priceText = Grouped(s.price);
    // The button promises what a watched video actually pays.
    s.adsCoinValue = "+" + std::to_string(AdsRewardCoin(mainCategory));
    return s;
}

}  // namespace Kestrun::Shop::UI
