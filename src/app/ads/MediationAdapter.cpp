/*
 * Turns the ad manager's show requests into calls on the service, and the service's events back
 * into callback answers. An accepted request is stored, then shown at once, refused, or left
 * waiting on a timer or a per-frame check; the path that ends it takes the callback out of its
 * member before calling it. Interstitial and rewarded requests keep separate state, but an
 * interstitial is refused while a rewarded callback is held. Init installs the listener, so it has
 * to run before any event can arrive. The banner has no callback and follows the wish in
 * _bannerShow.
 */
#include "app/ads/MediationAdapter.h"

#include <utility>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdClock.h"
#include "data/profile/LocalClock.h"
#include "data/profile/User.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Ads::Adapter {

using Quillnest::Util::Format;

namespace {

// Code 7 with the description "x" reads "7, description : x".
std::string ErrorText(const AdServiceError& error) {
    return std::to_string(error.code) + ", description : " + error.description;
}

}  // namespace

// The service must not be null, since even the destructor dereferences it. The waits are held by
// reference and must outlive the adapter, which stops its own waits on destruction.
MediationAdapter::MediationAdapter(std::unique_ptr<IAdService> service, AdRealTimeWaits& waits, bool isDev)
    : _service(std::move(service)), _waits(waits) {
    if (isDev) _service->SetAdaptersDebug(true);
}

MediationAdapter::~MediationAdapter() {
    _service->SetListener(nullptr);
    // The wait callbacks capture this, so none of them may fire once the adapter is gone.
    _waits.Stop(_interstitialTimeOut);
    _waits.Stop(_rewardedWait);
    _waits.Stop(_rewardedDispatch);
}

void MediationAdapter::Debug(const std::string& line) {
    engine::Log::Debug(TAG + line);
}

void MediationAdapter::StampLastAdTime() {
    Quillnest::Core::User::SetLastAdTime(AdClock::UtcNow());
}

void MediationAdapter::OnApplicationPause(bool pauseStatus) {
    _service->OnApplicationPause(pauseStatus);
    // A held rewarded callback marks a request in progress; pauses outside one go to the service
    // but not to analytics.
    if (_rewardedVideoCallback) AdAnalytics::Sink().ApplicationPause(pauseStatus, _rewardedPlacement);
}

void MediationAdapter::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    _service->SetListener(this);
}

// ---- banner ----

void MediationAdapter::LoadBanner(BannerPosiiton position) {
    // Remembered so that a ShowBanner after HideBanner loads the new banner at the same position.
    _bannerPosition = position;
    _service->LoadBanner(position);
}

// Records the wish first, then does what is still needed: with nothing loaded it starts a load and
// BannerAdLoadedEvent displays the result, a loaded but hidden banner is displayed now, and one
// already on screen is left alone.
void MediationAdapter::ShowBanner() {
    _bannerShow = true;
    if (!_bannerLoaded)
        LoadBanner(_bannerPosition);
    else if (!_bannerDisplayed)
        _service->DisplayBanner();
}

void MediationAdapter::HideBanner() {
    // The wish is withdrawn before the service is called. Should the dismissal be reported during
    // these calls, its handler finds _bannerShow false and does not bring the banner back.
    _bannerShow = false;
    _service->HideBanner();
    _service->DestroyBanner();
    // The banner is gone, so nothing of it is loaded or on screen any more; a
    // later show has to load a new one instead of displaying a destroyed one.
    _bannerLoaded = false;
    _bannerDisplayed = false;
}

// ---- interstitial ----

void MediationAdapter::LoadInterstitial() {
    // An outstanding load or an ad already in hand makes this a no-op, so callers may ask without
    // checking first.
    if (_interstitialTryLoad || _service->IsInterstitialReady()) return;
    _service->LoadInterstitial();
    // Only a load actually asked for is outstanding: marking one that was never
    // asked for would block every load until it went stale.
    _interstitialTryLoad = true;
}

void MediationAdapter::StopInterstitialTimeOut() {
    _waits.Stop(_interstitialTimeOut);
    _interstitialTimeOut = 0;
}

void MediationAdapter::ShowInterstitial(InterstitialCallback callback,
                                        const std::string& interstitialPlacement, bool waitUntilLoaded,
                                        float timeOut) {
    // A rewarded request has precedence. The refusal touches no member, so an interstitial request
    // already stored keeps its callback and time-out.
    if (_rewardedVideoCallback) {
        if (callback) callback(false);
        return;
    }
    StopInterstitialTimeOut();
    if (auto older = std::exchange(_interstitialCallback, nullptr)) older(false);  // replaced by this one

    _interstitialPlacement = interstitialPlacement;
    _interstitialShow = true;
    _interstitialCallback = std::move(callback);

    if (_service->IsInterstitialReady()) {
        _service->ShowInterstitial(_interstitialPlacement);
        return;
    }
    // A caller that will not wait gets false at once, and no load is started on its behalf.
    if (!waitUntilLoaded) {
        DispatchInterstitial(false);
        return;
    }
    // The age counts from the last ready event, not from the last load call. With that event at
    // 100 s, a request at 450 s sees 350 > 300 and clears the mark, so LoadInterstitial below may
    // ask again; at 400 s the mark would stay. Before any ready event the start is 0.
    if (engine::Time::RealtimeSinceStartup() - _interstitialLoadedTime > INTERSTITIAL_STALE_SECONDS)
        _interstitialTryLoad = false;
    // A waiting request always gets its time-out: a load that never reports
    // must still end it with an answer.
    _interstitialTimeOut = _waits.After(timeOut, [this] {
        // This wait has fired, so its id is dropped before the dispatch below tries to stop it.
        _interstitialTimeOut = 0;
        Debug(Format("ShowInterstitial time out : {0}", _interstitialPlacement));
        DispatchInterstitial(false);
    });
    // Asked for only after the time-out is set: if the ready event arrives during this call, its
    // handler can already find and stop that time-out.
    LoadInterstitial();
}

// The single exit for interstitial answers. The callback is moved out and the state cleared before
// it runs, because it may start the next request, whose fields would otherwise be wiped here. A
// second dispatch finds no callback and answers nobody, as when an ad closes after
// HideInterstitial.
void MediationAdapter::DispatchInterstitial(bool isShowed) {
    StopInterstitialTimeOut();
    InterstitialCallback callback = std::exchange(_interstitialCallback, nullptr);
    _interstitialDisplayed = false;
    _interstitialLoaded = false;
    _interstitialShow = false;
    if (callback) callback(isShowed);
}

void MediationAdapter::CancelInterstitial() {
    // Unlike HideInterstitial, this also forgets the outstanding load, so the next
    // LoadInterstitial may ask the service again.
    _interstitialTryLoad = false;
    DispatchInterstitial(false);
}

void MediationAdapter::HideInterstitial() {
    // Even a request taken back gets its answer.
    DispatchInterstitial(false);
}

bool MediationAdapter::IsInterstitialReady() {
    return _service->IsInterstitialReady();
}

// ---- rewarded video ----

bool MediationAdapter::IsRewardedVideoReady() {
    return _service->IsRewardedVideoAvailable();
}

void MediationAdapter::StopRewardedWait() {
    _waits.Stop(_rewardedWait);
    _rewardedWait = 0;
}

// The member is emptied before the call, so a callback that asks for another video stores its own
// callback without losing it afterwards.
void MediationAdapter::AnswerRewarded(AdCode code) {
    RewardedCallback callback = std::exchange(_rewardedVideoCallback, nullptr);
    if (callback) callback(code);
}

void MediationAdapter::ShowRewardedVideo(RewardedCallback callback, const std::string& placement,
                                         bool waitUntilLoaded, float timeOut) {
    Debug("ShowRewardedVideoButtonClicked");
    StopRewardedWait();
    if (_rewardedDispatch != 0) {
        // The earlier video has closed and waits for its answer: give it now,
        // with what it earned.
        _waits.Stop(_rewardedDispatch);
        _rewardedDispatch = 0;
        StampLastAdTime();
        // Runs before the counter moves on, so the request check still matches. If request 4 has
        // closed and a new one comes within the half second, 4 is answered here and the new one
        // becomes 5.
        DispatchRewardedVideo(_rewardedRequest);
    }
    // A request still in progress is replaced; it still gets its one answer.
    AnswerRewarded(AdCode::FAIL);

    ++_rewardedRequest;
    _rewardedPlacement = placement;
    _rewardedVideoShow = true;
    // Cleared per request, so a reward from an earlier video cannot count for this one.
    _isRewarded = false;
    _rewardedVideoCallback = std::move(callback);

    if (_service->IsRewardedVideoAvailable()) {
        AdAnalytics::Sink().RewardedAdOpening(placement);
        _service->ShowRewardedVideo(placement);
        return;
    }
    Debug(Format("no rewarded video available, waitUntilLoaded: {0}", waitUntilLoaded));
    if (!waitUntilLoaded) {
        _rewardedVideoShow = false;
        AnswerRewarded(AdCode::LOAD_FAIL);
        return;
    }
    Debug(Format("CancelRewardedVideo after :{0}", timeOut));
    // The lambda's captures are const inside it; through the shared pointer it can still lower the
    // remaining time.
    auto left = std::make_shared<double>(timeOut);
    // Availability is tested before time is taken off, so a video that turns up on the last frame
    // is still shown. With a time-out of 1.0 and frames of 0.5, the rest goes 0.5, 0.0, -0.5, and
    // the third frame cancels because 0.0 is not below zero. Returning true ends the wait.
    _rewardedWait = _waits.EachFrame([this, left, placement](double realDelta) {
        if (_service->IsRewardedVideoAvailable()) {
            _rewardedWait = 0;
            AdAnalytics::Sink().RewardedAdOpening(placement);
            _service->ShowRewardedVideo(placement);  // the wait keeps the request's placement
            return true;
        }
        *left -= realDelta;
        if (*left < 0) {
            // Cleared before the cancel, whose callback may start a new request with a wait of its
            // own; clearing later would lose that id.
            _rewardedWait = 0;
            CancelRewardedVideo();
            return true;
        }
        return false;
    });
}

// Reached only when the frame wait runs out. No service error exists then, so -1 is reported as
// the code.
void MediationAdapter::CancelRewardedVideo() {
    Debug(Format("CancelRewardedVideo, {0}",
                 Quillnest::Core::FormatGeneralDateTime(Quillnest::Core::LocalClock::Now())));
    AdAnalytics::Sink().LatestRewardedVideoError(-1);
    AdAnalytics::Sink().RewardedAdFailedToShow(_rewardedPlacement);
    _rewardedVideoShow = false;
    AnswerRewarded(AdCode::TIME_OUT);
}

void MediationAdapter::DispatchRewardedVideo(uint64_t request) {
    // Drops a dispatch whose request was replaced, or was already answered by a show failure.
    if (request != _rewardedRequest || !_rewardedVideoCallback) return;
    Debug(Format("DispatchRewardedVideo _isRewarded: {0}", _isRewarded));
    const bool rewarded = _isRewarded;
    if (rewarded) AdAnalytics::Sink().UserEarnedReward(_rewardedPlacement);
    _rewardedVideoShow = false;
    _isRewarded = false;
    AnswerRewarded(rewarded ? AdCode::REWARED : AdCode::SUCCESS);
}

// ---- service events ----

void MediationAdapter::SdkInitializationCompletedEvent() {
    Debug("I got SdkInitializationCompletedEvent");
    _service->SetConsent(true);
    LoadInterstitial();
}

void MediationAdapter::ImpressionSuccessEvent(const AdImpressionData& impressionData) {
    AdAnalytics::Sink().ImpressionSuccess(impressionData);
}

void MediationAdapter::BannerAdLoadedEvent() {
    _bannerLoaded = true;
    Debug("I got BannerAdLoadedEvent");
    // A banner loaded ahead of time stays hidden until ShowBanner is called.
    if (_bannerShow) _service->DisplayBanner();
}

void MediationAdapter::BannerAdLoadFailedEvent(const AdServiceError& error) {
    // The wish to show is kept but nothing is retried here; the next ShowBanner starts a new load.
    _bannerLoaded = false;
    Debug("I got BannerAdLoadFailedEvent, code: " + ErrorText(error));
}

void MediationAdapter::BannerAdClickedEvent() {
    Debug("I got BannerAdClickedEvent");
    AdAnalytics::Sink().BannerOpened();
    AdAnalytics::Sink().AdClicked({});
}

void MediationAdapter::BannerAdScreenPresentedEvent() {
    Debug("I got BannerAdScreenPresentedEvent");
    _bannerDisplayed = true;
    // HideBanner may have been called while the banner was still on its way to the screen, so it
    // is taken down on arrival.
    if (!_bannerShow) HideBanner();
}

void MediationAdapter::BannerAdScreenDismissedEvent() {
    Debug("I got BannerAdScreenDismissedEvent");
    _bannerDisplayed = false;
    if (_bannerShow) ShowBanner();
}

void MediationAdapter::BannerAdLeftApplicationEvent() {
    Debug("I got BannerAdLeftApplicationEvent");
}

void MediationAdapter::InterstitialAdReadyEvent() {
    Debug("I got InterstitialAdReadyEvent");
    _interstitialTryLoad = false;
    _interstitialLoaded = true;
    _interstitialLoadedTime = engine::Time::RealtimeSinceStartup();
    // With no request pending the ad is simply kept for a later show.
    if (!_interstitialShow) return;
    // The waiting request is shown now and keeps its receiver: its one answer
    // comes when the interstitial closes or fails.
    StopInterstitialTimeOut();
    _service->ShowInterstitial(_interstitialPlacement);
}

void MediationAdapter::InterstitialAdLoadFailedEvent(const AdServiceError& error) {
    Debug("I got InterstitialAdLoadFailedEvent, code: " + ErrorText(error));
    AdAnalytics::Sink().LatestInterstitialError(error.code);
    AdAnalytics::Sink().InterstitialFailedToShow(_interstitialPlacement);
    _interstitialTryLoad = false;
    _interstitialLoaded = false;
    if (_interstitialShow) DispatchInterstitial(false);
}

void MediationAdapter::InterstitialAdShowSucceededEvent() {
    Debug("I got InterstitialAdShowSucceededEvent");
    _interstitialDisplayed = true;
}

// Answers false to a request still pending. No new load is started here, unlike after a close;
// that is left to the next LoadInterstitial or waiting request.
void MediationAdapter::InterstitialAdShowFailedEvent(const AdServiceError& error) {
    Debug("I got InterstitialAdShowFailedEvent, code :  " + ErrorText(error));
    AdAnalytics::Sink().LatestInterstitialError(error.code);
    AdAnalytics::Sink().InterstitialFailedToShow(_interstitialPlacement);
    _interstitialDisplayed = false;
    _interstitialLoaded = false;
    if (_interstitialShow) DispatchInterstitial(false);
}

void MediationAdapter::InterstitialAdClickedEvent() {
    Debug("I got InterstitialAdClickedEvent");
    AdAnalytics::Sink().InterstitialLeftApplication(_interstitialPlacement);
    AdAnalytics::Sink().AdClicked({});
}

void MediationAdapter::InterstitialAdOpenedEvent() {
    _interstitialDisplayed = true;
    AdAnalytics::Sink().InterstitialOpened(_interstitialPlacement);
    Debug("I got InterstitialAdOpenedEvent");
}

void MediationAdapter::InterstitialAdClosedEvent() {
    _interstitialDisplayed = false;
    Debug("I got InterstitialAdClosedEvent");
    DispatchInterstitial(true);
    // Prepares the next ad. If the callback just run has already started a load, the guard in
    // LoadInterstitial makes this a no-op.
    LoadInterstitial();
    StampLastAdTime();
}

// Only logged, since a waiting request polls the service each frame instead of relying on this
// event.
void MediationAdapter::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    Debug(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") +
          (canShowAd ? "True" : "False"));
}

void MediationAdapter::RewardedVideoAdOpenedEvent() {
    Debug("I got RewardedVideoAdOpenedEvent");
    StampLastAdTime();
}

void MediationAdapter::RewardedVideoAdRewardedEvent(const AdReward& reward) {
    Debug("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(reward.amount) +
          " name = " + reward.name);
    StampLastAdTime();
    // Only noted here; the answer is sent after the close. A close at 10.0 s and a reward at 10.3
    // s still give REWARED at 10.5 s.
    _isRewarded = true;
}

void MediationAdapter::RewardedVideoAdClosedEvent() {
    _rewardedVideoShow = false;
    Debug("I got RewardedVideoAdClosedEvent");
    AdAnalytics::Sink().RewardedAdClosed(_rewardedPlacement);
    const uint64_t request = _rewardedRequest;
    // A repeated close restarts the delay, so at most one dispatch is pending.
    _waits.Stop(_rewardedDispatch);
    _rewardedDispatch = _waits.After(REWARDED_DISPATCH_DELAY, [this, request] {
        _rewardedDispatch = 0;
        StampLastAdTime();
        DispatchRewardedVideo(request);
    });
}

void MediationAdapter::RewardedVideoAdStartedEvent() {
    Debug("I got RewardedVideoAdStartedEvent");
}

void MediationAdapter::RewardedVideoAdEndedEvent() {
    Debug("I got RewardedVideoAdEndedEvent");
}

void MediationAdapter::RewardedVideoAdShowFailedEvent(const AdServiceError& error) {
    AdAnalytics::Sink().LatestRewardedVideoError(error.code);
    AdAnalytics::Sink().RewardedAdFailedToShow(_rewardedPlacement);
    Debug("I got RewardedVideoAdShowFailedEvent, code :  " + ErrorText(error));
    StopRewardedWait();
    _rewardedVideoShow = false;
    // Forgotten with its answer, so a late close of the same video cannot answer again.
    AnswerRewarded(AdCode::LOAD_FAIL);
}

void MediationAdapter::RewardedVideoAdClickedEvent(const AdReward& reward) {
    Debug("I got RewardedVideoAdClickedEvent, name = " + reward.name);
    AdAnalytics::Sink().AdClicked({});
}

}  // namespace Quillnest::Ads::Adapter
