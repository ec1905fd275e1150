#include "data/statics/ShopItem.h"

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

struct CategoryLists {
    std::unordered_map<std::string, CustomContainer> byPair;  // "m{main}s{sub}"
    std::unordered_map<std::int32_t, std::string> pairOfId;   // where each id is listed
};

CategoryLists& lists() {
    static CategoryLists* l = new CategoryLists();  // lives as long as the rows it points at
    return *l;
}

std::string PairKey(EShopMainCategory main, EShopSubCategory sub) {
    return Util::Format("m{0}s{1}", static_cast<int>(main), static_cast<int>(sub));
}

// Lists `item` under its pair; a row that replaces one with the same id takes
// its place (or moves to its own pair's end when its category changed).
void Place(const ShopItem* item) {
    if (item->id <= 0) return;
    CategoryLists& l = lists();
    const std::string pair = PairKey(item->MainCategoryEnum, item->SubCategoryEnum);
    if (auto known = l.pairOfId.find(item->id); known != l.pairOfId.end()) {
        std::vector<const ShopItem*>& old = l.byPair[known->second].ItemList;
        for (auto it = old.begin(); it != old.end(); ++it) {
            if ((*it)->id != item->id) continue;
            if (known->second == pair) {
                *it = item;
                return;
            }
            old.erase(it);
            break;
        }
    }
    l.byPair[pair].ItemList.push_back(item);
    l.pairOfId[item->id] = pair;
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
    lists().pairOfId.clear();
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
