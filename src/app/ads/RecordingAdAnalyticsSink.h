// A sink that keeps every report as one readable line, for tests and for
// scripted sessions that want to see what the ad code said.
#pragma once

#include <string>
#include <vector>

#include "app/ads/AdAnalyticsSink.h"

namespace Quillnest::Ads {

class RecordingAdAnalyticsSink final : public IAdAnalyticsSink {
  public:
    // One line per report, e.g. "AdReward rewarded shop_color first".
    std::vector<std::string> lines;

    size_t Count(std::string_view prefix) const;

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

  private:
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

}  // namespace Quillnest::Ads
