// Where the ad and review code reports what happened, for the analytics layer
// to turn into its events. The ad code only knows this interface; the
// application installs the sink that forwards to its analytics at start-up.
// Until then every report goes nowhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quillnest::Ads {

// What happened to an ad, as the analytics names it.
enum class AdAction : int32_t {
    none = 0,
    prompt = 1,
    start = 2,
    shown = 3,
    dismissed = 4,
    close = 5,
    rewarded = 6
};
std::string_view AdActionName(AdAction action);

// The revenue of one ad impression, as the mediation service reports it.
struct AdImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    std::string placement;
    std::optional<double> revenue;  // dollars; absent when the network gives none
    std::optional<std::string> precision;
};

class IAdAnalyticsSink {
  public:
    virtual ~IAdAnalyticsSink() = default;

    // The game-facing ad events.
    virtual void AdInterstitial(AdAction action, std::string_view placement) = 0;
    virtual void AdReward(AdAction action, std::string_view placement, bool isFirst) = 0;

    // The service's happenings, reported by the adapter.
    virtual void LatestRewardedVideoError(int32_t code) = 0;
    virtual void LatestInterstitialError(int32_t code) = 0;
    virtual void RewardedAdOpening(std::string_view placement) = 0;
    virtual void RewardedAdFailedToShow(std::string_view placement) = 0;
    virtual void UserEarnedReward(std::string_view placement) = 0;
    virtual void RewardedAdClosed(std::string_view placement) = 0;
    virtual void InterstitialFailedToShow(std::string_view placement) = 0;
    virtual void InterstitialOpened(std::string_view placement) = 0;
    virtual void InterstitialLeftApplication(std::string_view placement) = 0;
    virtual void BannerOpened() = 0;
    virtual void AdClicked(std::string_view adUnitId) = 0;
    virtual void ImpressionSuccess(const AdImpressionData& impression) = 0;
    virtual void ApplicationPause(bool paused, std::string_view rewardedPlacement) = 0;

    // The rating prompt.
    virtual void PromptRatings() = 0;
    // The stars the player chose, 1 to 5; 0 when the card was put off ("Later").
    virtual void ReviewRated(int stars) = 0;
};

namespace AdAnalytics {

// Null restores the silent sink.
void Install(std::shared_ptr<IAdAnalyticsSink> sink);
IAdAnalyticsSink& Sink();

}  // namespace AdAnalytics

}  // namespace Quillnest::Ads
