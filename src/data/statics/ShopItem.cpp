#include "data/statics/ShopItem.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/ShopCostGroup.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Statics {
namespace {

struct Listed {
    std::string pair;
    const ShopItem* row = nullptr;
};

struct CategoryLists {
    std::unordered_map<std::string, CustomContainer> byPair;  // "m{main}s{sub}"
    // Where each row is listed, by what makes it one row of its table: the id
    // in a table indexed by id, the key in one indexed by key only.
    std::unordered_map<std::string, Listed> byIdentity;
};

CategoryLists& lists() {
    static CategoryLists* l = new CategoryLists();  // lives as long as the rows it points at
    return *l;
}

std::string PairKey(EShopMainCategory main, EShopSubCategory sub) {
    return Util::Format("m{0}s{1}", static_cast<int>(main), static_cast<int>(sub));
}

// The row's identity in its table, or nothing when the table's index does not
// keep it (an id of 0 or less in a table by id, an empty key in one by key).
std::optional<std::string> IdentityOf(const ShopItem* item) {
    if (DataBase::HasIndex<ShopItem>(DataBase::TYPE_BY::ID) ||
        !DataBase::HasIndex<ShopItem>(DataBase::TYPE_BY::KEY)) {
        if (item->id <= 0) return std::nullopt;
        return "id " + std::to_string(item->id);
    }
    if (item->key.empty() || DataBase::Get<ShopItem>(item->key) != item) return std::nullopt;
    return "key " + item->key;
}

// Lists `item` under its pair; a row that replaces one with the same identity
// takes its place (or moves to its own pair's end when its category changed).
void Place(const ShopItem* item) {
    const std::optional<std::string> identity = IdentityOf(item);
    if (!identity) return;
    CategoryLists& l = lists();
    const std::string pair = PairKey(item->MainCategoryEnum, item->SubCategoryEnum);
    if (auto known = l.byIdentity.find(*identity); known != l.byIdentity.end()) {
        std::vector<const ShopItem*>& old = l.byPair[known->second.pair].ItemList;
        for (auto it = old.begin(); it != old.end(); ++it) {
            if (*it != known->second.row) continue;
            if (known->second.pair == pair) {
                *it = item;
                known->second.row = item;
                return;
            }
            old.erase(it);
            break;
        }
    }
    l.byPair[pair].ItemList.push_back(item);
    l.byIdentity[*identity] = Listed{pair, item};
}

}  // namespace

void ShopItem::ParseJson() {
    MainCategoryEnum = ToMainCategory(main_category);
    SubCategoryEnum = ToSubCategory(sub_category);
    CostTypeEnum = ToCostType(cost_type);
    Place(this);
}

const IItem* ShopItem::Item() const {
    if (item_) return item_;
    // Not cached when missing: the item's table may be parsed later.
    switch (MainCategoryEnum) {
        case EShopMainCategory::Weapon:
            item_ = DataBase::Get<CharacterWeapon>(item_id);
            break;
        case EShopMainCategory::Skin:
            item_ = DataBase::Get<CharacterSkin>(item_id);
            break;
        default:
            break;
    }
    return item_;
}

std::string ShopItem::ItemName() const {
    return Item() ? Item()->ItemName() : std::string();
}
std::string ShopItem::ThumbnailPath() const {
    return Item() ? Item()->ThumbnailPath() : std::string();
}
std::string ShopItem::ResourcePath() const {
    return Item() ? Item()->ResourcePath() : std::string();
}

const ::Quillnest::Statics::ShopCostGroup* ShopItem::ShopCostGroup() const {
    if (CostTypeEnum == EShopCostType::RandomGroup)
        return DataBase::Get<::Quillnest::Statics::ShopCostGroup>(cost);
    engine::Log::Error(
        Util::Format("[ShopItem.ShopCostGroup] 이 아이템은 랜덤그룹을 사용하지 않습니다. id: {0}", id));
    return nullptr;
}

const std::vector<const ShopItem*>* ShopItem::GetShopItemList(EShopMainCategory mainCategory,
                                                              EShopSubCategory subCategory) {
    const auto& byPair = lists().byPair;
    auto it = byPair.find(PairKey(mainCategory, subCategory));
    return it == byPair.end() || it->second.ItemList.empty() ? nullptr : &it->second.ItemList;
}

void ShopItem::ResetCategoryLists() {
    lists().byPair.clear();
    lists().byIdentity.clear();
}

}  // namespace Quillnest::Statics

ENGINE_REGISTER_TYPE(Quillnest::Statics::ShopItem, "Quillnest::Statics::ShopItem") {
    using Quillnest::Statics::ShopItem;
    type.Base<Quillnest::Statics::Data>()
        .Field("cost", &ShopItem::cost)
        .Field("cost_type", &ShopItem::cost_type)
        .Field("item_id", &ShopItem::item_id)
        .Field("main_category", &ShopItem::main_category)
        .Field("sub_category", &ShopItem::sub_category);
}
