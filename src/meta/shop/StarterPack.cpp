/*
 * Turns the two item ids in the remote configuration into owned shop items. Add reads an id,
 * checks that the item's own table has it, then looks for the shop item that sells it and puts
 * that in the manager's group for the category. Skin and weapon are handled apart, so when one
 * fails, with one logged error, the other is still added.
 */
#include "meta/shop/StarterPack.h"

#include <string>

#include "data/json/LenientValue.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "engine/Log.h"
#include "kit/text/CompositeFormat.h"
#include "meta/shop/PurchaseManager.h"

namespace Kestrun::Shop {
namespace {

using Quillnest::Statics::DataBase;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::RemoteConfig;
using Quillnest::Statics::ShopItem;

template <class Row>
const ShopItem* Add(PurchaseManager& manager, const char* configKey, const char* typeName,
                    EShopMainCategory category) {
    const int32_t id =
        Quillnest::Util::IntValue(Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(configKey));
    if (!DataBase::Get<Row>(id)) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Shop.PurchaseManager.AddStarterPack._Add] 해당 아이템을 찾을 수 없습니다. type: {0},  id: {1}",
            typeName, id));
        return nullptr;
    }
    // The category is compared as well as item_id because skins and weapons have separate tables,
    // where the same number can name a different item. The first match ends the search.
    for (const ShopItem* item : DataBase::GetValues<ShopItem>(DataBase::TYPE_BY::ID)) {
        if (item->item_id != id || item->MainCategoryEnum != category) continue;
        manager.GetOrCreateGroup(category).AddStarterPack(item);
        return item;
    }
    engine::Log::Error(
        Quillnest::Util::Format("[Shop.PurchaseManager.AddStarterPack._Add] 해당 상점 아이템을 찾을 수 "
                                "없습니다. type: {0},  itemId: {1}",
                                typeName, id));
    return nullptr;
}

}  // namespace

std::vector<const ShopItem*> AddStarterPack(PurchaseManager& manager) {
    std::vector<const ShopItem*> owned;
    // With an empty shop table no starter item can be found, so this returns before Add would log
    // an error for each of them.
    if (DataBase::GetCount<ShopItem>() == 0) return owned;
    if (const ShopItem* skin = Add<Quillnest::Statics::CharacterSkin>(
            manager, RemoteConfig::STARTERPACK_SKIN, "CharacterSkin", EShopMainCategory::Skin))
        owned.push_back(skin);
    if (const ShopItem* weapon = Add<Quillnest::Statics::CharacterWeapon>(
            manager, RemoteConfig::STARTERPACK_WEAPON, "CharacterWeapon", EShopMainCategory::Weapon))
        owned.push_back(weapon);
    return owned;
}

}  // namespace Kestrun::Shop
