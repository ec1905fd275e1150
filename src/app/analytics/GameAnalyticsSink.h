// Where the game-analytics events go: progression (start, complete, fail of a
// named level), design (colon-separated funnel texts), resource (currency in
// and out) and ad events, one custom dimension, named timers and, once
// subscribed, the revenue of each shown ad.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/analytics/AnalyticsImpressionData.h"

namespace Quillnest::Core {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlow { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class GAAdType { RewardedVideo, Interstitial, Banner };
// Why no ad was shown; the numbers are the kit's.
enum class GAAdError : int32_t {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};

const char* Name(GAProgressionStatus v);
const char* Name(GAResourceFlow v);
const char* Name(GAAdAction v);
const char* Name(GAAdType v);
const char* Name(GAAdError v);

struct GAAdEvent {
    GAAdAction action = GAAdAction::Show;
    GAAdType type = GAAdType::Interstitial;
    std::string sdk;
    std::string placement;
    std::optional<GAAdError> noAdReason;  // failed shows
    std::optional<int64_t> durationMs;    // how long a rewarded video played
};

class GameAnalyticsSink {
  public:
    virtual ~GameAnalyticsSink() = default;

    virtual void SetBuild(std::string_view build) = 0;
    virtual void Initialize() = 0;
    // From now on Impression() records what it is given.
    virtual void SubscribeImpressions() = 0;
    virtual void SetCustomDimension01(std::string_view value) = 0;

    // `progression02` empty means a one-part progression.
    virtual void Progression(GAProgressionStatus status, std::string_view progression01,
                             std::string_view progression02, std::optional<int32_t> score) = 0;
    virtual void Design(std::string_view eventId) = 0;
    virtual void Resource(GAResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) = 0;
    virtual void Ad(const GAAdEvent& event) = 0;
    virtual void Impression(const ImpressionData& data) = 0;

    // Named timers of real time. Starting a running timer starts it over; pausing
    // stops the count until resumed. StopTimer gives the counted milliseconds and
    // forgets the timer; nothing for a timer that was never started.
    virtual void StartTimer(std::string_view key) = 0;
    virtual void PauseTimer(std::string_view key) = 0;
    virtual void ResumeTimer(std::string_view key) = 0;
    virtual std::optional<int64_t> StopTimer(std::string_view key) = 0;
};

}  // namespace Quillnest::Core
