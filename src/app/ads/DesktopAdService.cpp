/*
 * Plays the part of an ad network with timers and a queue. Load and show calls change the state
 * flags at once, but what the listener hears is posted to _pending and handed out by Pump, which
 * runs each frame on real time. One card serves both interstitials and rewarded videos, so
 * _showing allows one of them at a time, and TickCard moves it through countdown, reward and
 * close. The banner has its own view and flags and can be up beside the card.
 */
#include "app/ads/DesktopAdService.h"

#include <cmath>

#include "engine/Log.h"

namespace Quillnest::Ads {

namespace {

constexpr double kInterstitialRevenue = 0.0125;
constexpr double kRewardedRevenue = 0.0210;
constexpr double kBannerRevenue = 0.0008;
const AdReward kReward{"coin", 1};

}  // namespace

DesktopAdService::DesktopAdService(AdRealTimeWaits& waits, DesktopAdConfig config)
    : _waits(waits), _config(config) {
    _pump = _waits.EachFrame([this](double realDelta) {
        Pump(realDelta);
        return false;
    });
    _card.onClose = [this] { CloseCard(); };
    // The kind is taken at the click, since _showing may describe another ad by the time the event
    // goes out.
    _card.onClickAd = [this] {
        const bool interstitial = _showing.kind == AdCardKind::Interstitial;
        Post(0, interstitial ? Channel::Interstitial : Channel::Rewarded, [this, interstitial] {
            if (!_listener) return;
            if (interstitial)
                _listener->InterstitialAdClickedEvent();
            else
                _listener->RewardedVideoAdClickedEvent(kReward);
        });
    };
    _banner.onClick = [this] {
        Post(0, Channel::Banner, [this] {
            if (_listener) _listener->BannerAdClickedEvent();
        });
    };
    // Like a mediation kit, the service starts from its own configuration and
    // keeps a rewarded video loading from the start.
    Post(_config.startLatency, Channel::Sdk, [this] {
        if (_listener) _listener->SdkInitializationCompletedEvent();
    });
    // No listener is set yet. The posted events look at _listener when they are delivered, so one
    // set before the first latency has passed misses nothing.
    LoadRewarded();
    engine::Log::Info(std::string("[DesktopAdService] mode ") + std::string(AdServiceModeName(_config.mode)) +
                      (_config.scriptedViewer ? ", scripted viewer" : ", the player closes the ads"));
}

DesktopAdService::~DesktopAdService() {
    // The frame callback holds this object's pointer and must not outlive it.
    _waits.Stop(_pump);
}

double DesktopAdService::LoadLatency() const {
    return _config.mode == AdServiceMode::slow ? _config.slowLoadLatency : _config.loadLatency;
}

AdImpressionData DesktopAdService::Impression(const char* adUnit, const std::string& placement,
                                              double revenue) const {
    AdImpressionData data;
    data.adNetwork = NETWORK;
    data.adUnit = adUnit;
    data.instanceName = "house_card";
    data.placement = placement;
    data.revenue = revenue;
    data.precision = "estimated";
    return data;
}

// Due times are on the service's own clock, which moves only in Pump. A delay of 0 means the next
// delivery round, not an immediate call.
void DesktopAdService::Post(double delay, Channel channel, std::function<void()> deliver) {
    _pending.push_back({_now + std::max(0.0, delay), channel, _nextSeq++, std::move(deliver)});
}

void DesktopAdService::Drop(Channel channel) {
    std::erase_if(_pending, [channel](const Pending& p) { return p.channel == channel; });
}

// The clock moves first, then the card, then the events go out, so a reward or close caused by
// this tick reaches the listener in the same pump.
void DesktopAdService::Pump(double realDelta) {
    _now += realDelta;
    TickCard(realDelta);
    // Only what was posted before this pump goes out now; what the listener
    // causes in answer waits for the next one.
    const uint64_t seqLimit = _nextSeq;
    for (;;) {
        auto best = _pending.end();
        // Picks the earliest due event. The strict comparison keeps the one posted first on a tie,
        // which is what holds opened, started and impression events in order. With events due at
        // 0.5 and 0.2 and the clock at 0.6, the one at 0.2 goes first.
        for (auto it = _pending.begin(); it != _pending.end(); ++it) {
            if (it->seq >= seqLimit || it->due > _now) continue;
            if (best == _pending.end() || it->due < best->due) best = it;
        }
        if (best == _pending.end()) break;
        // Taken out of the queue before it runs, because the listener may post or drop events and
        // so invalidate the iterator. For the same reason the search starts afresh each round.
        std::function<void()> deliver = std::move(best->deliver);
        _pending.erase(best);
        deliver();
    }
}

// ---- interstitial ----

void DesktopAdService::LoadInterstitial() {
    // One load at a time: a call while an ad is loading or ready does nothing and gets no event of
    // its own.
    if (_interstitialReady || _interstitialLoading) return;
    _interstitialLoading = true;
    Post(LoadLatency(), Channel::Interstitial, [this] {
        // Cleared before the listener is told, so that it can ask for another load from inside the
        // failure event.
        _interstitialLoading = false;
        if (_config.mode == AdServiceMode::nofill) {
            if (_listener) _listener->InterstitialAdLoadFailedEvent({ERROR_NO_FILL, "No fill"});
            return;
        }
        _interstitialReady = true;
        if (_listener) _listener->InterstitialAdReadyEvent();
    });
}

void DesktopAdService::ShowInterstitial(const std::string& placement) {
    auto fail = [this](int32_t code, std::string text) {
        Post(0, Channel::Interstitial, [this, code, text = std::move(text)] {
            if (_listener) _listener->InterstitialAdShowFailedEvent({code, text});
        });
    };
    // Tested before readiness, so a show refused because of another ad keeps the loaded one for
    // later.
    if (_showing.active) return fail(ERROR_SHOW_IN_PROGRESS, "Another ad is on screen");
    if (!_interstitialReady) return fail(ERROR_NOT_READY, "No interstitial is loaded");
    // The loaded ad is used up even when the show then fails. Nothing here loads the next
    // interstitial; the caller has to ask for it.
    _interstitialReady = false;
    if (_config.mode == AdServiceMode::fail) return fail(ERROR_SHOW_FAILED, "The ad could not be displayed");
    OpenCard(AdCardKind::Interstitial, placement);
    Post(0, Channel::Interstitial, [this, placement] {
        if (!_listener) return;
        _listener->InterstitialAdOpenedEvent();
        _listener->InterstitialAdShowSucceededEvent();
        _listener->ImpressionSuccessEvent(Impression(AD_UNIT_INTERSTITIAL, placement, kInterstitialRevenue));
    });
}

// ---- rewarded video ----

void DesktopAdService::LoadRewarded() {
    if (_rewardedAvailable || _rewardedLoading) return;
    _rewardedLoading = true;
    Post(LoadLatency(), Channel::Rewarded, [this] {
        _rewardedLoading = false;
        // The listener has no load-failed event for rewarded videos, so it hears nothing.
        if (_config.mode == AdServiceMode::nofill) return;  // stays unavailable
        _rewardedAvailable = true;
        if (_listener) _listener->RewardedVideoAvailabilityChangedEvent(true);
    });
}

void DesktopAdService::ShowRewardedVideo(const std::string& placement) {
    auto fail = [this](int32_t code, std::string text) {
        Post(0, Channel::Rewarded, [this, code, text = std::move(text)] {
            if (_listener) _listener->RewardedVideoAdShowFailedEvent({code, text});
        });
    };
    if (_showing.active) return fail(ERROR_SHOW_IN_PROGRESS, "Another ad is on screen");
    if (!_rewardedAvailable) return fail(ERROR_NOT_READY, "No rewarded video is loaded");
    _rewardedAvailable = false;
    // Posted ahead of the opened or failed event, so the listener learns first that the video is
    // spent.
    Post(0, Channel::Rewarded, [this] {
        if (_listener) _listener->RewardedVideoAvailabilityChangedEvent(false);
    });
    if (_config.mode == AdServiceMode::fail) {
        fail(ERROR_SHOW_FAILED, "The video could not be played");
        LoadRewarded();
        return;
    }
    OpenCard(AdCardKind::RewardedVideo, placement);
    Post(0, Channel::Rewarded, [this, placement] {
        if (!_listener) return;
        _listener->RewardedVideoAdOpenedEvent();
        _listener->RewardedVideoAdStartedEvent();
        _listener->ImpressionSuccessEvent(Impression(AD_UNIT_REWARDED, placement, kRewardedRevenue));
    });
}

// ---- the card ----

void DesktopAdService::OpenCard(AdCardKind kind, const std::string& placement) {
    _showing = Showing{true, kind, placement, 0.0, false};
    if (_debug) engine::Log::Debug("[DesktopAdService] showing " + placement);
    _card.Open(kind);
    // A tick of zero length sets the countdown and progress right away instead of a frame later.
    TickCard(0);
}

void DesktopAdService::TickCard(double realDelta) {
    // A video stops while the game is in the background, as on a phone.
    if (!_showing.active || _paused) return;
    _showing.elapsed += realDelta;
    const bool rewarded = _showing.kind == AdCardKind::RewardedVideo;
    const double total = rewarded ? _config.rewardedSeconds : _config.interstitialSeconds;
    const double elapsed = _showing.elapsed;
    // Rounded up, so 4.9 seconds left reads as 5 and 0 appears only when the time is over.
    _card.SetSecondsLeft(static_cast<int>(std::ceil(std::max(0.0, total - elapsed))));
    if (rewarded && !_showing.rewardGiven) _card.SetProgress(static_cast<float>(elapsed / total));
    if (elapsed >= _config.closeAfterSeconds) _card.SetCloseVisible(true);
    // The reward is given once, at the full length. With the defaults the close button comes at 3
    // seconds and the reward at 6, so closing in between earns nothing.
    if (rewarded && !_showing.rewardGiven && elapsed >= total) {
        _showing.rewardGiven = true;
        _card.SetRewardEarned();
        Post(0, Channel::Rewarded, [this] {
            if (!_listener) return;
            _listener->RewardedVideoAdEndedEvent();
            _listener->RewardedVideoAdRewardedEvent(kReward);
        });
    }
    if (!_config.scriptedViewer) return;
    // With the defaults a rewarded video closes at max(6, 3) + 0.25 = 6.25 seconds and an
    // interstitial at 5.25. In skip mode both close at 3, before the reward. The max keeps the
    // close from coming before its button does.
    const double closeAt = _config.mode == AdServiceMode::skip
                               ? _config.closeAfterSeconds
                               : std::max(total, _config.closeAfterSeconds) + _config.viewerLingerSeconds;
    if (elapsed >= closeAt) _card.PressClose();
}

void DesktopAdService::CloseCard() {
    // A second close of the same ad ends here, so the closed event is posted once per card.
    if (!_showing.active) return;
    const bool rewarded = _showing.kind == AdCardKind::RewardedVideo;
    _showing.active = false;
    _card.Close();
    Post(0, rewarded ? Channel::Rewarded : Channel::Interstitial, [this, rewarded] {
        if (!_listener) return;
        if (rewarded)
            _listener->RewardedVideoAdClosedEvent();
        else
            _listener->InterstitialAdClosedEvent();
    });
    // The next video starts loading at once, without a request from the listener.
    if (rewarded) LoadRewarded();
}

// ---- banner ----

void DesktopAdService::LoadBanner(BannerPosiiton position) {
    // Stored even while a load is running; DisplayBanner uses the latest value. Unlike the
    // interstitial, a banner already loaded is loaded again.
    _bannerPosition = position;
    if (_bannerLoading) return;
    _bannerLoading = true;
    Post(LoadLatency(), Channel::Banner, [this] {
        _bannerLoading = false;
        if (_config.mode == AdServiceMode::nofill) {
            if (_listener) _listener->BannerAdLoadFailedEvent({ERROR_NO_FILL, "No fill"});
            return;
        }
        _bannerLoaded = true;
        if (_listener) _listener->BannerAdLoadedEvent();
    });
}

void DesktopAdService::DisplayBanner() {
    if (!_bannerLoaded) {
        engine::Log::Warning("[DesktopAdService] DisplayBanner without a loaded banner: ignored");
        return;
    }
    // A banner on screen stays where it is; a new position takes effect after it is hidden and
    // displayed again.
    if (_banner.IsShown()) return;
    _banner.Show(_bannerPosition);
    Post(0, Channel::Banner, [this] {
        if (!_listener) return;
        _listener->BannerAdScreenPresentedEvent();
        _listener->ImpressionSuccessEvent(Impression(AD_UNIT_BANNER, std::string(), kBannerRevenue));
    });
}

void DesktopAdService::HideBanner() {
    if (!_banner.IsShown()) return;
    _banner.Hide();
    Post(0, Channel::Banner, [this] {
        if (_listener) _listener->BannerAdScreenDismissedEvent();
    });
}

void DesktopAdService::DestroyBanner() {
    Drop(Channel::Banner);  // a destroyed banner reports nothing more
    // The dropped load event would have cleared this flag. Left set, it would make every later
    // LoadBanner return early.
    _bannerLoading = false;
    _bannerLoaded = false;
    _banner.Destroy();
}

}  // namespace Quillnest::Ads
