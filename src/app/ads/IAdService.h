// The ad service the mediation adapter drives: the shape of a mediation kit
// (interstitials, rewarded videos, one banner, impression revenue), with its
// happenings reported to one listener, always on the main thread and never from
// inside the call that caused them.
#pragma once

#include <cstdint>
#include <string>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdCode.h"

namespace Quillnest::Ads {

struct AdServiceError {
    int32_t code = 0;
    std::string description;
};

// The reward a rewarded placement grants.
struct AdReward {
    std::string name;
    int32_t amount = 0;
};

class IAdServiceListener {
  public:
    virtual ~IAdServiceListener() = default;

    virtual void SdkInitializationCompletedEvent() = 0;
    virtual void ImpressionSuccessEvent(const AdImpressionData& impressionData) = 0;

    virtual void BannerAdLoadedEvent() = 0;
    virtual void BannerAdLoadFailedEvent(const AdServiceError& error) = 0;
    virtual void BannerAdClickedEvent() = 0;
    virtual void BannerAdScreenPresentedEvent() = 0;
    virtual void BannerAdScreenDismissedEvent() = 0;
    virtual void BannerAdLeftApplicationEvent() = 0;

    virtual void InterstitialAdReadyEvent() = 0;
    virtual void InterstitialAdLoadFailedEvent(const AdServiceError& error) = 0;
    virtual void InterstitialAdShowSucceededEvent() = 0;
    virtual void InterstitialAdShowFailedEvent(const AdServiceError& error) = 0;
    virtual void InterstitialAdClickedEvent() = 0;
    virtual void InterstitialAdOpenedEvent() = 0;
    virtual void InterstitialAdClosedEvent() = 0;

    virtual void RewardedVideoAvailabilityChangedEvent(bool canShowAd) = 0;
    virtual void RewardedVideoAdOpenedEvent() = 0;
    virtual void RewardedVideoAdRewardedEvent(const AdReward& reward) = 0;
    virtual void RewardedVideoAdClosedEvent() = 0;
    virtual void RewardedVideoAdStartedEvent() = 0;
    virtual void RewardedVideoAdEndedEvent() = 0;
    virtual void RewardedVideoAdShowFailedEvent(const AdServiceError& error) = 0;
    virtual void RewardedVideoAdClickedEvent(const AdReward& reward) = 0;
};

class IAdService {
  public:
    virtual ~IAdService() = default;

    // The service starts on its own when made and reports
    // SdkInitializationCompletedEvent when ready. Null stops the reports.
    virtual void SetListener(IAdServiceListener* listener) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    virtual void LoadBanner(BannerPosiiton position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
};

}  // namespace Quillnest::Ads
