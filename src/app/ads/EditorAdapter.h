// An ad back end with no service at all: every ad is ready, an interstitial
// "shows" for one second and answers true, a rewarded video "plays" for one
// second and earns its reward. For working on screens without ads in the way.
#pragma once

#include <vector>

#include "app/ads/AdRealTimeWaits.h"
#include "app/ads/IAdapter.h"

namespace Quillnest::Ads::Adapter {

class EditorAdapter final : public IAdapter {
  public:
    static constexpr double SIMULATED_SECONDS = 1.0;

    explicit EditorAdapter(AdRealTimeWaits& waits) : _waits(waits) {}
    ~EditorAdapter() override;
    EditorAdapter(const EditorAdapter&) = delete;
    EditorAdapter& operator=(const EditorAdapter&) = delete;

    void OnApplicationPause(bool) override {}
    void Init() override {}
    void LoadBanner(BannerPosiiton) override {}
    void HideBanner() override {}
    void ShowBanner() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement,
                          bool waitUntilLoaded, float timeOut) override;
    void HideInterstitial() override {}
    void CancelInterstitial() override {}
    bool IsInterstitialReady() override { return true; }
    bool IsRewardedVideoReady() override { return true; }
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement, bool waitUntilLoaded,
                           float timeOut) override;

  private:
    AdRealTimeWaits& _waits;
    std::vector<AdRealTimeWaits::Id> _started;
};

}  // namespace Quillnest::Ads::Adapter
