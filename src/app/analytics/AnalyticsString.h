// Placement and item vocabularies of the analytics events. The ads read the
// names of FB_Placement (an interstitial without a placement reports
// "levelend"); the other lists name the placements, item kinds and item ids
// that resource and ad events may carry.
#pragma once

#include <cstdint>
#include <string>

namespace Quillnest::Core::AnalyticsString {

inline constexpr const char* COIN = "coin";

enum class AD_Placement : int32_t {
    none = 0,
    flag = 1,
    shopcoin = 2,
    shopopen_cool_ = 3,
    levelend = 4,
    unlock_cool_ = 5,
    treasurebox = 6,
    colorchange = 7,
    levelend_ad3x = 8,
    shop_coin = 9,
    shop_item_ = 10,
    shadow_open = 11,
    undo = 12,
    redo = 13,
    skinshop = 14,
    ThemePurchase = 15,
    special_enter = 16,
    magic_mid = 17,
    magic_end = 18,
    bonus_enter = 19,
    jump_daily = 20,
    ThemeUnlock = 21,
    ThemeAdCo = 22,
};

enum class ItemType : int32_t { buy = 0, reward = 1, holiday_item = 2 };

enum class ItemID : int32_t {
    LevelEnd = 0,
    RoundEnd = 1,
    LevelendAd3x = 2,
    LevelendAd = 3,
    Shop = 4,
    SkinShop = 5,
    LevelendPlay = 6,
    RandomUnlock = 7,
    TreasureShop = 8,
    BonusGame = 9,
};

enum class FB_Placement : int32_t {
    flag = 0,
    shopcoin = 1,
    shopopen_cool_ = 2,
    levelend = 3,
    unlock_cool_ = 4,
    levelend_ad3x = 5,
    skinshop = 6,
    levelend_play = 7,
    skinshop_cute = 8,
    random_unlock = 9,
    app_start = 10,
};

// The value's name (the text that is sent); a number outside the list gives its
// decimal text.
std::string Name(AD_Placement v);
std::string Name(ItemType v);
std::string Name(ItemID v);
std::string Name(FB_Placement v);

}  // namespace Quillnest::Core::AnalyticsString
