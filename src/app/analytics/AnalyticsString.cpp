/*
 * Gives the placement and item texts from one table per enumeration, read by position: the text
 * for value n must stand at index n.
 */
#include "app/analytics/AnalyticsString.h"

#include "app/analytics/AnalyticsEnumName.h"

namespace Quillnest::Core::AnalyticsString {

using detail::EnumName;

// "shopcoin" (2) and "shop_coin" (9) are separate values with separate texts, so neither can stand
// in for the other.
std::string Name(AD_Placement v) {
    static const char* const names[] = {
        "none",        "flag",        "shopcoin",      "shopopen_cool_", "levelend",      "unlock_cool_",
        "treasurebox", "colorchange", "levelend_ad3x", "shop_coin",      "shop_item_",    "shadow_open",
        "undo",        "redo",        "skinshop",      "ThemePurchase",  "special_enter", "magic_mid",
        "magic_end",   "bonus_enter", "jump_daily",    "ThemeUnlock",    "ThemeAdCo"};
    return EnumName(v, names);
}

std::string Name(ItemType v) {
    static const char* const names[] = {"buy", "reward", "holiday_item"};
    return EnumName(v, names);
}

std::string Name(ItemID v) {
    static const char* const names[] = {"LevelEnd",     "RoundEnd", "LevelendAd3x", "LevelendAd",
                                        "Shop",         "SkinShop", "LevelendPlay", "RandomUnlock",
                                        "TreasureShop", "BonusGame"};
    return EnumName(v, names);
}

// Shares several texts with AD_Placement under other numbers: "levelend" is 3 here and 4 there. A
// number cast from one enumeration to the other would therefore name the wrong placement.
std::string Name(FB_Placement v) {
    static const char* const names[] = {"flag",          "shopcoin",      "shopopen_cool_", "levelend",
                                        "unlock_cool_",  "levelend_ad3x", "skinshop",       "levelend_play",
                                        "skinshop_cute", "random_unlock", "app_start"};
    return EnumName(v, names);
}

}  // namespace Quillnest::Core::AnalyticsString
