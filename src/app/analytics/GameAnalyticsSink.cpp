/*
 * Turns the game-analytics enums into the fixed texts that LocalGameAnalyticsSink writes as field
 * values. Changing a text here changes what appears in the analytics file. The results are string
 * literals, so callers may keep the pointers and need not free them.
 */
#include "app/analytics/GameAnalyticsSink.h"

namespace Quillnest::Core {

const char* Name(GAProgressionStatus v) {
    switch (v) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    // Reached when the value matches no enumerator. The switch has no default, which lets a
    // compiler warn when a new enumerator lacks a case.
    return "Undefined";
}

// Two-way choice: a value other than Source reads as "Sink".
const char* Name(GAResourceFlow v) {
    return v == GAResourceFlow::Source ? "Source" : "Sink";
}

const char* Name(GAAdAction v) {
    switch (v) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
    }
    return "Undefined";
}

const char* Name(GAAdType v) {
    switch (v) {
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::Banner:
            return "Banner";
    }
    return "Undefined";
}

const char* Name(GAAdError v) {
    switch (v) {
        case GAAdError::Undefined:
            return "Undefined";
        case GAAdError::Unknown:
            return "Unknown";
        case GAAdError::Offline:
            return "Offline";
        case GAAdError::NoFill:
            return "NoFill";
        case GAAdError::InternalError:
            return "InternalError";
        case GAAdError::InvalidRequest:
            return "InvalidRequest";
        case GAAdError::UnableToPrecache:
            return "UnableToPrecache";
    }
    // The enum has a fixed int32_t base, so a number such as 9 can be cast to it; that ends here
    // as "Undefined".
    return "Undefined";
}

}  // namespace Quillnest::Core
