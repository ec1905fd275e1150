// The answers an ad request can get, and where a banner sits. Shared by the ad
// manager, its adapters and the game-facing helper.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quillnest::Ads {

// The result of a rewarded-video request.
enum class AdCode : int32_t {
    NONE = 0,       // never an answer
    REWARED = 1,    // watched to the end: the reward is earned
    SUCCESS = 2,    // shown, closed before the reward
    FAIL = 3,       // ads off, no manager or adapter, or the request was replaced by a newer one
    CANCEL = 4,     // not produced by this game
    LOAD_FAIL = 5,  // nothing to show and no wait asked for, or the show failed
    TIME_OUT = 6,   // nothing became available within the wait
};

// The type name is spelled so throughout the game's ad code.
enum class BannerPosiiton : int32_t { TOP = 0, BOTTOM = 1 };

std::string_view AdCodeName(AdCode code);

}  // namespace Quillnest::Ads
