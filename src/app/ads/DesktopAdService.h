// The game's own ad service on the desktop, in place of a phone's mediation
// kit: interstitials, rewarded videos and a banner, all house ads for Kestrun,
// with load latency, fill, failures and impression revenue. Its events reach
// the listener from its own pump on the main thread, never from inside the
// call that caused them.
//
// It behaves by a mode: `fill` (ads load and are watched to the end), `nofill`
// (nothing ever loads), `fail` (ads load but every show fails), `skip` (the
// viewer closes each ad as soon as it may: no reward) and `slow` (loads take
// longer than any wait). With a scripted viewer (headless runs, the autoplay
// bot) the mode also decides when the card is closed; in a window the player
// closes it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "app/ads/AdBannerView.h"
#include "app/ads/AdCardView.h"
#include "app/ads/AdRealTimeWaits.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/ads/IAdService.h"

namespace Quillnest::Ads {

class DesktopAdService final : public IAdService {
  public:
    // Error codes, as a mediation kit would give them.
    static constexpr int32_t ERROR_NO_FILL = 509;
    static constexpr int32_t ERROR_SHOW_FAILED = 520;
    static constexpr int32_t ERROR_NOT_READY = 524;
    static constexpr int32_t ERROR_SHOW_IN_PROGRESS = 526;

    static constexpr const char* NETWORK = "kestrun_house";
    static constexpr const char* AD_UNIT_INTERSTITIAL = "interstitial";
    static constexpr const char* AD_UNIT_REWARDED = "rewarded_video";
    static constexpr const char* AD_UNIT_BANNER = "banner";

    DesktopAdService(AdRealTimeWaits& waits, DesktopAdConfig config);
    ~DesktopAdService() override;
    DesktopAdService(const DesktopAdService&) = delete;
    DesktopAdService& operator=(const DesktopAdService&) = delete;

    void SetListener(IAdServiceListener* listener) override { _listener = listener; }
    void SetAdaptersDebug(bool on) override { _debug = on; }
    void SetConsent(bool consent) override { _consent = consent; }
    void OnApplicationPause(bool paused) override { _paused = paused; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return _interstitialReady; }
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() const override { return _rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadBanner(BannerPosiiton position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    const DesktopAdConfig& config() const { return _config; }
    AdCardView& card() { return _card; }
    AdBannerView& banner() { return _banner; }
    bool consent() const { return _consent; }

  private:
    enum class Channel { Sdk, Interstitial, Rewarded, Banner };
    struct Pending {
        double due;
        Channel channel;
        uint64_t seq;
        std::function<void()> deliver;
    };
    struct Showing {
        bool active = false;
        AdCardKind kind = AdCardKind::Interstitial;
        std::string placement;
        double elapsed = 0;
        bool rewardGiven = false;
    };

    void Post(double delay, Channel channel, std::function<void()> deliver);
    void Drop(Channel channel);
    void Pump(double realDelta);
    void LoadRewarded();
    void OpenCard(AdCardKind kind, const std::string& placement);
    void TickCard(double realDelta);
    void CloseCard();
    double LoadLatency() const;
    AdImpressionData Impression(const char* adUnit, const std::string& placement, double revenue) const;

    AdRealTimeWaits& _waits;
    DesktopAdConfig _config;
    IAdServiceListener* _listener = nullptr;
    AdRealTimeWaits::Id _pump = 0;
    double _now = 0;
    uint64_t _nextSeq = 0;
    std::deque<Pending> _pending;

    bool _debug = false;
    bool _consent = false;
    bool _paused = false;

    bool _interstitialLoading = false;
    bool _interstitialReady = false;
    bool _rewardedLoading = false;
    bool _rewardedAvailable = false;
    bool _bannerLoading = false;
    bool _bannerLoaded = false;
    BannerPosiiton _bannerPosition = BannerPosiiton::BOTTOM;

    Showing _showing;
    AdCardView _card;
    AdBannerView _banner;
};

}  // namespace Quillnest::Ads
