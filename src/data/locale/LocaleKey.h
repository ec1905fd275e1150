// The keys of every text the game shows, as rows of the Locale table.
#pragma once

#include <array>

namespace Quillnest::Statics {

// Names each text key as a compile-time constant whose value equals its identifier, so a
// misspelled constant fails to compile where a misspelled literal would just miss its row. The
// values are lookup keys and must match the table exactly. AllKeys repeats the constants by hand:
// a new key needs an entry there and a larger array size, because too many entries do not compile,
// while a size raised without an entry leaves a null pointer at the end for whoever walks the
// list.
struct LocaleKey {
    static constexpr const char* LOBBY_BTN_COLOR = "LOBBY_BTN_COLOR";
    static constexpr const char* LOBBY_BTN_SKIN = "LOBBY_BTN_SKIN";
    static constexpr const char* LOBBY_BTN_WEAPON = "LOBBY_BTN_WEAPON";
    static constexpr const char* LOBBY_TUTORIAL = "LOBBY_TUTORIAL";
    // Formatted with the stage number as {0}.
    static constexpr const char* INGAME_STAGE_NUM = "INGAME_STAGE_NUM";
    static constexpr const char* RESULT_NOTHANKS = "RESULT_NOTHANKS";
    static constexpr const char* RESULT_COMPLETE = "RESULT_COMPLETE";
    static constexpr const char* RESULT_EARNEDMSG = "RESULT_EARNEDMSG";
    static constexpr const char* RESULT_BONUS_CAPTION = "RESULT_BONUS_CAPTION";
    static constexpr const char* RESULT_BOSS_CAPTION = "RESULT_BOSS_CAPTION";
    // The key's spelling is what the shipped tables use.
    static constexpr const char* TOAST_FAIELD_LOAD_ADS = "TOAST_FAIELD_LOAD_ADS";
    static constexpr const char* SHOP_TAB_NAME_NORMAL = "SHOP_TAB_NAME_NORMAL";
    static constexpr const char* SHOP_TAB_NAME_SPECIAL = "SHOP_TAB_NAME_SPECIAL";
    static constexpr const char* SHOP_BTN_RANDOM_TITLE = "SHOP_BTN_RANDOM_TITLE";
    static constexpr const char* SHOP_BTN_ADS_TITLE = "SHOP_BTN_ADS_TITLE";
    static constexpr const char* SHOP_ITEM_VIEW_ADS_FREE = "SHOP_ITEM_VIEW_ADS_FREE";
    static constexpr const char* SHOP_SPECIAL_MSG = "SHOP_SPECIAL_MSG";
    // Spelled with an underscore between COMING and SOON, unlike SHOP_TOAST_COMINGSOON below. They
    // are two separate keys, so unifying the spelling would break a lookup.
    static constexpr const char* SHOP_COMING_SOON = "SHOP_COMING_SOON";
    static constexpr const char* SHOP_TOAST_COMINGSOON = "SHOP_TOAST_COMINGSOON";
    static constexpr const char* SHOP_TOAST_NOT_BUY = "SHOP_TOAST_NOT_BUY";

    // Every key above, for content checks.
    static constexpr std::array<const char*, 20> AllKeys = {
        LOBBY_BTN_COLOR,       LOBBY_BTN_SKIN,        LOBBY_BTN_WEAPON,      LOBBY_TUTORIAL,
        INGAME_STAGE_NUM,      RESULT_NOTHANKS,       RESULT_COMPLETE,       RESULT_EARNEDMSG,
        RESULT_BONUS_CAPTION,  RESULT_BOSS_CAPTION,   TOAST_FAIELD_LOAD_ADS, SHOP_TAB_NAME_NORMAL,
        SHOP_TAB_NAME_SPECIAL, SHOP_BTN_RANDOM_TITLE, SHOP_BTN_ADS_TITLE,    SHOP_ITEM_VIEW_ADS_FREE,
        SHOP_SPECIAL_MSG,      SHOP_COMING_SOON,      SHOP_TOAST_COMINGSOON, SHOP_TOAST_NOT_BUY,
    };
};

}  // namespace Quillnest::Statics
