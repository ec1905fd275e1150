/*
 * Works out the look of a shop tile as plain data, without touching the screen. Ownership is
 * decided first and rules out the coming-soon text and the video count; the cost type matters only
 * for items not owned. For a non-null item exactly one of the five background flags is set.
 */
#include "meta/shop/ui/ShopTileState.h"

#include "data/locale/Localize.h"
#include "meta/shop/PaymentData.h"
#include "meta/shop/PurchaseManager.h"
#include "meta/shop/ShopEquip.h"

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopCostType;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::EShopSubCategory;

ShopTileState ShopTileState::Of(const Quillnest::Statics::ShopItem* item) {
    ShopTileState s;
    if (!item) return s;
    PurchaseManager& manager = PurchaseManager::Instance();
    s.owned = manager.IsPurchasedItem(item);
    const bool special = item->SubCategoryEnum == EShopSubCategory::Special;
    if (s.owned) {
        s.styleA = !special;
        s.styleB = special && item->MainCategoryEnum != EShopMainCategory::Weapon;
        s.styleB2 = special && item->MainCategoryEnum == EShopMainCategory::Weapon;
    } else {
        s.iconAlpha = 0.5f;
        s.notBuyStyleA = !special;
        s.notBuyStyleB = special;
        if (item->CostTypeEnum == EShopCostType::ComingSoon) {
            s.comingSoon = true;
        } else if (item->CostTypeEnum == EShopCostType::Ads) {
            s.showAdsCost = true;
            if (item->cost == 1) {
                s.adsCost = Quillnest::Statics::ExtensionMethod::Locale("SHOP_ITEM_VIEW_ADS_FREE");
            } else {
                const PaymentData* record = manager.GetPaymentData(item);
                const int32_t paid = record ? record->AmountPayment : 0;
                // Once a payment record exists its own Cost is the target, not the item's. Without
                // a record a cost of 3 reads "0/3"; with one video paid of 3 it reads "1/3".
                const int32_t target = record ? record->Cost : item->cost;
                s.adsCost = std::to_string(paid) + "/" + std::to_string(target);
            }
        }
    }
    // Asked whether the item is owned or not, so it does not depend on the branches above.
    s.equipped = ShopEquip::IsEquipped(item);
    return s;
}

}  // namespace Kestrun::Shop::UI
