// The one door to advertisements: banners, paced interstitials and rewarded
// videos, through the installed ad back end. A component on its own object
// that survives scene loads; it pumps the ad code's real-time waits each frame.
// Every show request ends in exactly one answer, also when ads are off or no
// back end is installed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ads/AdCode.h"
#include "app/ads/AdPacing.h"
#include "app/ads/AdRealTimeWaits.h"
#include "app/ads/IAdapter.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Quillnest::Ads {

class AdManager : public engine::Component {
  public:
    using Code = AdCode;
    using BannerPosiiton = Quillnest::Ads::BannerPosiiton;
    using AdapterFactory = std::function<std::unique_ptr<Adapter::IAdapter>(AdRealTimeWaits& waits)>;

    // Whatever a caller asks, an interstitial waits this long for a load.
    static constexpr float INTERSTITIAL_TIME_OUT = 5.f;
    static constexpr const char* DEFAULT_PLACEMENT = "levelend";

    static engine::Ref<AdManager> singleton;

    // Creates the manager and installs the back end: the mediation adapter over
    // the desktop ad service, unless a factory was set. Also offers the banner
    // calls to the progress store.
    static void Init();
    // The back end the next Init installs; empty restores the default.
    static void SetAdapterFactory(AdapterFactory factory);
    // Development builds switch the service's debug output on.
    static void SetDevBuild(bool isDev);

    static bool Enable();
    static void SetEnable(bool enable);
    static bool EnablePauseAd();
    static void SetEnablePauseAd(bool enable);

    static bool IsRewardedAdReady();
    static void ShowRewardedVideo(Adapter::RewardedCallback callback, const std::string& placement,
                                  bool waitUntilLoaded, float timeOut);
    static void LoadInterstitial();
    static void HideInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial(Adapter::InterstitialCallback callback,
                                 const std::string& interstitialPlacement, bool waitUntilLoaded,
                                 float timeOut);
    static void CancelInterstitial();
    static void LoadBanner(BannerPosiiton position);
    static void ShowBanner();
    static void HideBanner();
    // The paced interstitial: asks for one when pacing allows, and calls
    // `callback` at once either way (it does not wait for the ad to close).
    static void ShowInterstitialByCondition(std::function<void()> callback, std::string placement);
    static bool CheckInterstitial(int32_t stage);
    static AdPacing& Pacing();

    // Process-wide switches and pacing back to their start (tests).
    static void ResetForTests();

    Adapter::IAdapter* adapter() const { return _adapter.get(); }
    AdRealTimeWaits& waits() { return _waits; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void Cancel_Interstitial();

  private:
    static Adapter::IAdapter* Installed();

    // Declared before the adapter, so the adapter (which stops its waits) goes first.
    AdRealTimeWaits _waits;
    std::unique_ptr<Adapter::IAdapter> _adapter;
};

}  // namespace Quillnest::Ads
