// The persisted user profile: coins, stage, equipped skin and weapon, and the
// counters kept for the framework's services. Member names are the JSON keys of
// the profile file; the defaults are the values of a new profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillnest::Core {

struct UserProfileDocument {
    static constexpr int SKIN_ID_MAX = 100;   // skin lists cover ids 0..100
    static constexpr int BANNER_ID_MAX = 10;  // banner lists cover ids 0..10
    // No list grows or loads beyond this many entries: an absurd id from a caller
    // or an edited file must not make the profile huge. Far above any real skin id.
    static constexpr size_t LIST_LENGTH_LIMIT = 1024;

    int32_t score = 0;
    int32_t last_ranking = 0;
    std::string fb_id;
    int32_t color = -1;
    int32_t skin = -1;  // CharacterSkin id; -1 until the player picks one
    int32_t item = -1;  // CharacterWeapon id; -1 until the player picks one
    int32_t coin = 0;   // the one currency (coins in the lobby and shop, diamonds in the run)
    int32_t key = 0;
    int32_t stage = 1;  // 1-based
    int32_t adimpressionCount = 0;
    std::string nick_name;
    std::string country = "US";
    std::string createTime;
    std::string updateTime;
    std::vector<int32_t> banner_total_cnt = std::vector<int32_t>(BANNER_ID_MAX + 1, 0);
    std::vector<int32_t> banner_daily_cnt = std::vector<int32_t>(BANNER_ID_MAX + 1, 0);
    // The date (yyyymmdd) each daily count belongs to. Profiles of older versions
    // hold only the day of the month here; such a value never equals a whole date,
    // so those daily counts simply start over once.
    std::vector<int32_t> banner_daily_time = std::vector<int32_t>(BANNER_ID_MAX + 1, 0);
    std::vector<int32_t> skin_piece_cnt = std::vector<int32_t>(SKIN_ID_MAX + 1, 0);
    std::vector<bool> skin_unlock = std::vector<bool>(SKIN_ID_MAX + 1, false);
    std::vector<bool> skin_find = std::vector<bool>(SKIN_ID_MAX + 1, false);
    bool is_country_unlocked = false;
    bool is_reward_shown = false;
    bool no_ads = false;
    int32_t roundCoin = 0;
};

}  // namespace Quillnest::Core
