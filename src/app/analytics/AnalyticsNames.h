// The vocabularies of the analytics calls: app-analytics parameter and event
// names, ad and notification actions, and the parts of a design event. Each
// value's name is the text that is sent, so Name() is the one way to spell it.
#pragma once

#include <cstdint>
#include <string>

namespace Quillnest::Core::AnalyticsNames {

enum class FB_PARAM : int32_t {
    NONE = 0,
    level_name = 1,
    success = 2,
    timespent = 3,
    Virtual_currency_name = 4,
    value = 5,
    item_name = 6,
    is_first = 7,
    placement = 8,
    action = 9,
    ad_format = 10,
    ad_platform = 11,
    ad_source = 12,
    ad_unit_name = 13,
    currency = 14,
    skill_name = 15,
    skill_level = 16,
    best_score = 17,
    fail = 18,
    level_type = 19,
    placementid = 20,
    click_count = 21,
};

enum class FB_EVENT : int32_t {
    NONE = 0,
    level_end = 1,
    level_start = 2,
    tutorial_complete = 3,
    spend_virtual_currency = 4,
    earn_virtual_currency = 5,
    ad_rewarded = 6,
    ad_interstitial = 7,
    visit_shop = 8,
    ad_impression = 9,
    skill_upgrade = 10,
    prompt_ratings = 11,
    notification = 12,
    ad_open = 13,
};

enum class Ad_Action : int32_t {
    none = 0,
    prompt = 1,
    start = 2,
    shown = 3,
    dismissed = 4,
    close = 5,
    rewarded = 6
};
enum class Event_Action : int32_t { none = 0, prompt = 1, accept = 2, deny = 3 };
enum class Noti_Placement : int32_t { none = 0, ios = 1, option = 2 };
enum class Custom_Category : int32_t { Tutorial = 0, Normal = 1 };
enum class Custom_SubCategory : int32_t {
    Firstopen = 0,
    Firstline = 1,
    Level01 = 2,
    Level02 = 3,
    Level03 = 4,
    Level04 = 5,
    Level05 = 6,
    Level06 = 7,
    Shade01 = 8,
    Newunlock01 = 9,
    Newunlock02 = 10,
    Newunlock03 = 11,
    VisitShop01 = 12,
    VisitShop02 = 13,
    Upgrade = 14,
};
enum class Custom_OutCome : int32_t { Start = 0, End = 1, Open = 2, Buy = 3 };

// The value's name; a number outside the enumeration gives its decimal text, as
// an unnamed value prints.
std::string Name(FB_PARAM v);
std::string Name(FB_EVENT v);
std::string Name(Ad_Action v);
std::string Name(Event_Action v);
std::string Name(Noti_Placement v);
std::string Name(Custom_Category v);
std::string Name(Custom_SubCategory v);
std::string Name(Custom_OutCome v);

}  // namespace Quillnest::Core::AnalyticsNames
