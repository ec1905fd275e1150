// The ad back end the ad manager installs: drives an ad service (the desktop
// one in this game) and turns its events into exactly one answer per request.
// It keeps the one pending interstitial request, the one rewarded request and
// the banner, reports every happening to the ad analytics sink and stamps the
// profile's last-ad time, which interstitial pacing reads.
//
// Waits (an interstitial waiting for a load, a rewarded video waiting to become
// available, the short pause before a rewarded answer) count real time.
#pragma once

#include <memory>
#include <string>

#include "app/ads/AdRealTimeWaits.h"
#include "app/ads/IAdService.h"
#include "app/ads/IAdapter.h"

namespace Quillnest::Ads::Adapter {

class MediationAdapter final : public IAdapter, public IAdServiceListener {
  public:
    // A loaded interstitial older than this is assumed stale: a new load is asked for.
    static constexpr double INTERSTITIAL_STALE_SECONDS = 300.0;
    // Between a rewarded video closing and its answer, so the reward event that
    // some networks send after the close still counts.
    static constexpr double REWARDED_DISPATCH_DELAY = 0.5;
    static constexpr const char* TAG = "[MediationAdapter] ";

    MediationAdapter(std::unique_ptr<IAdService> service, AdRealTimeWaits& waits, bool isDev);
    ~MediationAdapter() override;
    MediationAdapter(const MediationAdapter&) = delete;
    MediationAdapter& operator=(const MediationAdapter&) = delete;

    // IAdapter
    void OnApplicationPause(bool pauseStatus) override;
    void Init() override;
    void LoadBanner(BannerPosiiton position) override;
    void HideBanner() override;
    void ShowBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement,
                          bool waitUntilLoaded, float timeOut) override;
    void HideInterstitial() override;
    void CancelInterstitial() override;
    bool IsInterstitialReady() override;
    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement, bool waitUntilLoaded,
                           float timeOut) override;

    // What the adapter believes, for the developer panel and tests.
    bool bannerLoaded() const { return _bannerLoaded; }
    bool bannerShow() const { return _bannerShow; }
    bool bannerDisplayed() const { return _bannerDisplayed; }
    bool interstitialPending() const { return _interstitialShow; }
    bool interstitialWaiting() const { return _interstitialTimeOut != 0; }
    bool rewardedInProgress() const { return static_cast<bool>(_rewardedVideoCallback); }
    bool rewardedWaiting() const { return _rewardedWait != 0; }
    IAdService& service() { return *_service; }

    // IAdServiceListener: the service's events, on the main thread.
    void SdkInitializationCompletedEvent() override;
    void ImpressionSuccessEvent(const AdImpressionData& impressionData) override;
    void BannerAdLoadedEvent() override;
    void BannerAdLoadFailedEvent(const AdServiceError& error) override;
    void BannerAdClickedEvent() override;
    void BannerAdScreenPresentedEvent() override;
    void BannerAdScreenDismissedEvent() override;
    void BannerAdLeftApplicationEvent() override;
    void InterstitialAdReadyEvent() override;
    void InterstitialAdLoadFailedEvent(const AdServiceError& error) override;
    void InterstitialAdShowSucceededEvent() override;
    void InterstitialAdShowFailedEvent(const AdServiceError& error) override;
    void InterstitialAdClickedEvent() override;
    void InterstitialAdOpenedEvent() override;
    void InterstitialAdClosedEvent() override;
    void RewardedVideoAvailabilityChangedEvent(bool canShowAd) override;
    void RewardedVideoAdOpenedEvent() override;
    void RewardedVideoAdRewardedEvent(const AdReward& reward) override;
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdStartedEvent() override;
    void RewardedVideoAdEndedEvent() override;
    void RewardedVideoAdShowFailedEvent(const AdServiceError& error) override;
    void RewardedVideoAdClickedEvent(const AdReward& reward) override;

  private:
    void DispatchInterstitial(bool isShowed);
    void StopInterstitialTimeOut();
    void CancelRewardedVideo();
    void DispatchRewardedVideo(uint64_t request);
    void StopRewardedWait();
    // Hands the stored rewarded callback its one answer and forgets it.
    void AnswerRewarded(AdCode code);
    void StampLastAdTime();
    static void Debug(const std::string& line);

    std::unique_ptr<IAdService> _service;
    AdRealTimeWaits& _waits;

    bool _isInitialized = false;

    bool _bannerLoaded = false;
    bool _bannerShow = false;
    bool _bannerDisplayed = false;
    BannerPosiiton _bannerPosition = BannerPosiiton::BOTTOM;

    std::string _interstitialPlacement;
    bool _interstitialTryLoad = false;
    bool _interstitialLoaded = false;
    bool _interstitialShow = false;
    bool _interstitialDisplayed = false;
    double _interstitialLoadedTime = 0;
    InterstitialCallback _interstitialCallback;
    AdRealTimeWaits::Id _interstitialTimeOut = 0;

    RewardedCallback _rewardedVideoCallback;
    bool _rewardedVideoShow = false;
    bool _isRewarded = false;
    std::string _rewardedPlacement;
    uint64_t _rewardedRequest = 0;  // counts requests, so a late dispatch cannot answer a newer one
    AdRealTimeWaits::Id _rewardedWait = 0;
    AdRealTimeWaits::Id _rewardedDispatch = 0;
};

}  // namespace Quillnest::Ads::Adapter
