/*
 * Puts owned shop items on the user's profile and tells whether one is worn. TryEquipItem asks
 * PurchaseManager about ownership, then picks the profile field by category and saves. IsEquipped
 * reads the same two fields, so a new category has to be added to both switches.
 */
#include "meta/shop/ShopEquip.h"

#include <cstdint>

#include "data/profile/User.h"
#include "engine/Log.h"
#include "kit/text/CompositeFormat.h"
#include "meta/shop/PurchaseManager.h"

namespace Kestrun::Shop::ShopEquip {
namespace {

using Quillnest::Core::User;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::ShopItem;

}  // namespace

bool TryEquipItem(const ShopItem* shopItem) {
    if (!shopItem) return false;
    if (!PurchaseManager::Instance().IsPurchasedItem(shopItem)) {
        engine::Log::Warning(Quillnest::Util::Format(
            "[Shop.ShopEquip.TryEquipItem] 가지지 않은 아이템은 장착할 수 없습니다. id: {0}", shopItem->id));
        return false;
    }
    // The switch only selects the accessors, so the steps of set, save and put back are written
    // once for both categories.
    int32_t (*get)() = nullptr;
    void (*set)(int32_t) = nullptr;
    switch (shopItem->MainCategoryEnum) {
        case EShopMainCategory::Skin:
            get = &User::Skin;
            set = &User::SetSkin;
            break;
        case EShopMainCategory::Weapon:
            get = &User::Item;
            set = &User::SetItem;
            break;
        default:
            engine::Log::Error(Quillnest::Util::Format(
                "[Shop.UIMain.OnClickShopItemView] 지원하지 않는 카테고리의 아이템 입니다. mainCategory: {0}",
                static_cast<int32_t>(shopItem->MainCategoryEnum)));
            return false;
    }
    // Read before the change so that a failed save can restore it; the profile in memory then
    // shows the old item again.
    const int32_t previous = get();
    set(shopItem->item_id);
    if (User::Save()) return true;
    set(previous);
    engine::Log::Error(Quillnest::Util::Format(
        "[Shop.ShopEquip.TryEquipItem] 프로필을 저장하지 못해 장착하지 않았습니다. id: {0}", shopItem->id));
    return false;
}

// Compares item_id, the value TryEquipItem stores, and not the shop row's id. Ownership is not
// checked here.
bool IsEquipped(const ShopItem* shopItem) {
    if (!shopItem) return false;
    switch (shopItem->MainCategoryEnum) {
        case EShopMainCategory::Skin:
            return User::Skin() == shopItem->item_id;
        case EShopMainCategory::Weapon:
            return User::Item() == shopItem->item_id;
        default:
            return false;
    }
}

}  // namespace Kestrun::Shop::ShopEquip
