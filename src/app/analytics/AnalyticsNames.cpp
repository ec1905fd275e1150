/*
 * Maps enumeration values to the exact texts that are sent, with one table per enumeration and a
 * shared lookup. A table goes by position: the text for value n must stand at index n, so a new
 * value needs its text at the matching place. Two swapped texts would still compile and send the
 * wrong name.
 */
#include "app/analytics/AnalyticsNames.h"

#include "app/analytics/AnalyticsEnumName.h"

namespace Quillnest::Core::AnalyticsNames {

using detail::EnumName;

// The parameter helpers use these texts as parameter names. Example: ad_format is 10, so its text
// is the eleventh entry.
std::string Name(FB_PARAM v) {
    static const char* const names[] = {
        "NONE",        "level_name",  "success",    "timespent",    "Virtual_currency_name",
        "value",       "item_name",   "is_first",   "placement",    "action",
        "ad_format",   "ad_platform", "ad_source",  "ad_unit_name", "currency",
        "skill_name",  "skill_level", "best_score", "fail",         "level_type",
        "placementid", "click_count"};
    return EnumName(v, names);
}

std::string Name(FB_EVENT v) {
    static const char* const names[] = {"NONE",
                                        "level_end",
                                        "level_start",
                                        "tutorial_complete",
                                        "spend_virtual_currency",
                                        "earn_virtual_currency",
                                        "ad_rewarded",
                                        "ad_interstitial",
                                        "visit_shop",
                                        "ad_impression",
                                        "skill_upgrade",
                                        "prompt_ratings",
                                        "notification",
                                        "ad_open"};
    return EnumName(v, names);
}

std::string Name(Ad_Action v) {
    static const char* const names[] = {"none", "prompt", "start", "shown", "dismissed", "close", "rewarded"};
    return EnumName(v, names);
}

// Numbers do not carry over between the action lists: 2 is "accept" here but "start" in Ad_Action.
std::string Name(Event_Action v) {
    static const char* const names[] = {"none", "prompt", "accept", "deny"};
    return EnumName(v, names);
}

std::string Name(Noti_Placement v) {
    static const char* const names[] = {"none", "ios", "option"};
    return EnumName(v, names);
}

std::string Name(Custom_Category v) {
    static const char* const names[] = {"Tutorial", "Normal"};
    return EnumName(v, names);
}

// Level01 to Level06 must stay together and in order, because the progression events compute the
// value from the stage number instead of naming it.
std::string Name(Custom_SubCategory v) {
    static const char* const names[] = {"Firstopen",   "Firstline",   "Level01",     "Level02",
                                        "Level03",     "Level04",     "Level05",     "Level06",
                                        "Shade01",     "Newunlock01", "Newunlock02", "Newunlock03",
                                        "VisitShop01", "VisitShop02", "Upgrade"};
    return EnumName(v, names);
}

std::string Name(Custom_OutCome v) {
    static const char* const names[] = {"Start", "End", "Open", "Buy"};
    return EnumName(v, names);
}

}  // namespace Quillnest::Core::AnalyticsNames
