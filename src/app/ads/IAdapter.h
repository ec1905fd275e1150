// The operations an ad back end offers the ad manager. Every show request ends
// in exactly one call of its callback.
#pragma once

#include <functional>
#include <string>

#include "app/ads/AdCode.h"

namespace Quillnest::Ads::Adapter {

using InterstitialCallback = std::function<void(bool shown)>;
using RewardedCallback = std::function<void(AdCode code)>;

class IAdapter {
  public:
    virtual ~IAdapter() = default;

    virtual void OnApplicationPause(bool pauseStatus) = 0;
    virtual void Init() = 0;
    virtual void LoadBanner(BannerPosiiton position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement,
                                  bool waitUntilLoaded, float timeOut) = 0;
    virtual void HideInterstitial() = 0;
    virtual void CancelInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo(RewardedCallback callback, const std::string& placement,
                                   bool waitUntilLoaded, float timeOut) = 0;
};

}  // namespace Quillnest::Ads::Adapter
