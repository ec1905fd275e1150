// The ad sink the application installs: every ad and review happening becomes
// the matching analytics event. The ad code stays free of the analytics; only
// this bridge knows both.
#pragma once

#include "app/ads/AdAnalyticsSink.h"

namespace Quillnest::Ads {

class AdAnalyticsForwarder final : public IAdAnalyticsSink {
  public:
    // Installs a forwarder as the process's ad sink.
    static void Install();

    void AdInterstitial(AdAction action, std::string_view placement) override;
    void AdReward(AdAction action, std::string_view placement, bool isFirst) override;
    void LatestRewardedVideoError(int32_t code) override;
    void LatestInterstitialError(int32_t code) override;
    void RewardedAdOpening(std::string_view placement) override;
    void RewardedAdFailedToShow(std::string_view placement) override;
    void UserEarnedReward(std::string_view placement) override;
    void RewardedAdClosed(std::string_view placement) override;
    void InterstitialFailedToShow(std::string_view placement) override;
    void InterstitialOpened(std::string_view placement) override;
    void InterstitialLeftApplication(std::string_view placement) override;
    void BannerOpened() override;
    void AdClicked(std::string_view adUnitId) override;
    void ImpressionSuccess(const AdImpressionData& impression) override;
    void ApplicationPause(bool paused, std::string_view rewardedPlacement) override;
    void PromptRatings() override;
    void ReviewRated(int stars) override;
};

}  // namespace Quillnest::Ads
