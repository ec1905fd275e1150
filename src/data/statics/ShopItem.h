// A shop row: which skin or weapon it sells, in which tab, and how it is paid
// for. Rows also gather into one list per (main, sub) category pair, in table
// order, which is what the shop's tabs show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/statics/Data.h"
#include "data/statics/IItem.h"
#include "data/statics/ShopEnums.h"

namespace Quillnest::Statics {

struct ShopCostGroup;
struct ShopItem;

// The rows of one category pair.
struct CustomContainer {
    std::vector<const ShopItem*> ItemList;
};

struct ShopItem : Data, IItem {
    // Coin: price in coins; RandomGroup: id of a ShopCostGroup row; Ads: number
    // of videos to watch; other cost types: no price.
    std::int32_t cost = 0;
    std::int32_t cost_type = 0;
    std::int32_t item_id = 0;
    std::int32_t main_category = 0;
    std::int32_t sub_category = 0;

    // The raw columns as enum members; Unknown for a number the enum lacks.
    EShopMainCategory MainCategoryEnum = EShopMainCategory::Unknown;
    EShopSubCategory SubCategoryEnum = EShopSubCategory::Unknown;
    EShopCostType CostTypeEnum = EShopCostType::Unknown;

    void ParseJson() override;

    // The sold skin's or weapon's values; empty when the row sells nothing
    // (an unknown category, or an item id with no row).
    std::string ItemName() const override;
    std::string ThumbnailPath() const override;
    std::string ResourcePath() const override;
    // The sold skin or weapon row, or null.
    const IItem* Item() const;

    // The price group of a RandomGroup item; any other item logs and gives null.
    const ::Quillnest::Statics::ShopCostGroup* ShopCostGroup() const;

    // The rows of a category pair in table order, or null when none has it. A
    // row that replaced an earlier one with its id holds that row's place.
    static const std::vector<const ShopItem*>* GetShopItemList(EShopMainCategory mainCategory,
                                                               EShopSubCategory subCategory);
    static void ResetCategoryLists();

  private:
    mutable const IItem* item_ = nullptr;
};

}  // namespace Quillnest::Statics
