// The shop's categories and ways to pay, as the ShopItem table numbers them.
#pragma once

#include <cstdint>

#include "engine/Reflect.h"

namespace Quillnest::Statics {

enum class EShopMainCategory : std::int32_t { Unknown = 0, Skin = 1, Weapon = 2 };

enum class EShopSubCategory : std::int32_t { Unknown = 0, Normal = 1, Special = 2 };

// ComingSoon is 99 so that new payment kinds can take the numbers after 4.
enum class EShopCostType : std::int32_t {
    Unknown = 0,
    Coin = 1,         // cost: price in coins (no purchase path in the shop)
    RandomGroup = 2,  // cost: id of a ShopCostGroup row
    Ads = 3,          // cost: number of rewarded videos to watch
    ShadowReward = 4,
    ComingSoon = 99,
};

// The enum member with that number, or Unknown for a number the enum lacks.
EShopMainCategory ToMainCategory(std::int32_t raw);
EShopSubCategory ToSubCategory(std::int32_t raw);
EShopCostType ToCostType(std::int32_t raw);

}  // namespace Quillnest::Statics

ENGINE_ENUM_NAMES(Quillnest::Statics::EShopMainCategory,
                  {Quillnest::Statics::EShopMainCategory::Unknown, "Unknown"},
                  {Quillnest::Statics::EShopMainCategory::Skin, "Skin"},
                  {Quillnest::Statics::EShopMainCategory::Weapon, "Weapon"});
ENGINE_ENUM_NAMES(Quillnest::Statics::EShopSubCategory,
                  {Quillnest::Statics::EShopSubCategory::Unknown, "Unknown"},
                  {Quillnest::Statics::EShopSubCategory::Normal, "Normal"},
                  {Quillnest::Statics::EShopSubCategory::Special, "Special"});
ENGINE_ENUM_NAMES(Quillnest::Statics::EShopCostType, {Quillnest::Statics::EShopCostType::Unknown, "Unknown"},
                  {Quillnest::Statics::EShopCostType::Coin, "Coin"},
                  {Quillnest::Statics::EShopCostType::RandomGroup, "RandomGroup"},
                  {Quillnest::Statics::EShopCostType::Ads, "Ads"},
                  {Quillnest::Statics::EShopCostType::ShadowReward, "ShadowReward"},
                  {Quillnest::Statics::EShopCostType::ComingSoon, "ComingSoon"});
