// A remote configuration row: one tuning value as text, addressed by key.
// Readers convert the text with the lenient parsers (data/json/LenientValue.h);
// an absent row reads as the empty text, which converts to 0.
#pragma once

#include <array>
#include <string>

#include "data/statics/Data.h"

namespace Quillnest::Statics {

struct RemoteConfig : Data {
    std::string value;

    // Interstitial ads: non-zero enables them.
    static constexpr const char* ENABLE_INTERSTITIAL = "ENABLE_INTERSTITIAL";
    // "<seconds>;<count>": at most <count> interstitials within <seconds>.
    static constexpr const char* INTERSTIAL_N_SEC_N_SHOW = "INTERSTIAL_N_SEC_N_SHOW";
    // First stage at which interstitials may show.
    static constexpr const char* INTERSTIAL_START_LEVEL = "INTERSTIAL_START_LEVEL";
    // Seconds between two ads (never below 10).
    static constexpr const char* INTERSTIAL_INTERVAL = "INTERSTIAL_INTERVAL";
    static constexpr const char* INAPP_REVIEW_APPEAR_LEVEL = "INAPP_REVIEW_APPEAR_LEVEL";
    static constexpr const char* AB_MOBILE_PUSH = "AB_MOBILE_PUSH";
    static constexpr const char* ENABLE_SOUND = "ENABLE_SOUND";
    static constexpr const char* ENABLE_SNS_POPUP = "ENABLE_SNS_POPUP";
    // Ids of the skin, weapon and colour a new player owns and wears.
    static constexpr const char* STARTERPACK_SKIN = "STARTERPACK_SKIN";
    static constexpr const char* STARTERPACK_WEAPON = "STARTERPACK_WEAPON";
    static constexpr const char* STARTERPACK_COLOR = "STARTERPACK_COLOR";
    static constexpr const char* BATTLECONFIG_ENDGAME_MAX_MUL = "BATTLECONFIG_ENDGAME_MAX_MUL";
    // End-game bonus diamonds = floor(value x the best multiplier broken).
    static constexpr const char* BATTLECONFIG_ENDGAME_CONST_VALUE = "BATTLECONFIG_ENDGAME_CONST_VALUE";
    // Diamonds added to the result when the boss was beaten.
    static constexpr const char* BATTLECONFIG_BOSSKILL_BONUS_DIA = "BATTLECONFIG_BOSSKILL_BONUS_DIA";
    // Coins for one watched video in the skin and weapon shops.
    static constexpr const char* SHOP_SKIN_ADS_REWARDCOIN = "SHOP_SKIN_ADS_REWARDCOIN";
    static constexpr const char* SHOP_WEAPON_ADS_REWARDCOIN = "SHOP_WEAPON_ADS_REWARDCOIN";
    static constexpr const char* SHOP_COST_GROUP_BASIC = "SHOP_COST_GROUP_BASIC";
    // First stage at which the lobby upgrades open.
    static constexpr const char* UPGRADE_OPEN_STAGE = "UPGRADE_OPEN_STAGE";

    // Every key above, for content checks.
    static constexpr std::array<const char*, 18> AllKeys = {
        ENABLE_INTERSTITIAL,
        INTERSTIAL_N_SEC_N_SHOW,
        INTERSTIAL_START_LEVEL,
        INTERSTIAL_INTERVAL,
        INAPP_REVIEW_APPEAR_LEVEL,
        AB_MOBILE_PUSH,
        ENABLE_SOUND,
        ENABLE_SNS_POPUP,
        STARTERPACK_SKIN,
        STARTERPACK_WEAPON,
        STARTERPACK_COLOR,
        BATTLECONFIG_ENDGAME_MAX_MUL,
        BATTLECONFIG_ENDGAME_CONST_VALUE,
        BATTLECONFIG_BOSSKILL_BONUS_DIA,
        SHOP_SKIN_ADS_REWARDCOIN,
        SHOP_WEAPON_ADS_REWARDCOIN,
        SHOP_COST_GROUP_BASIC,
        UPGRADE_OPEN_STAGE,
    };
};

}  // namespace Quillnest::Statics
