// Ad events and the hooks the ad adapter calls: shows, failures, rewards,
// clicks, the rewarded video's play time and the revenue of each impression.
#include <climits>
#include <cmath>
#include <string>

#include "app/analytics/AdjustEvents.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsParamList.h"
#include "app/analytics/AnalyticsState.h"
#include "data/profile/User.h"
#include "engine/Log.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Core {
namespace {

using AnalyticsNames::Name;
using detail::IntegerParam;
using detail::NumberParam;
using detail::TextParam;
using FB_PARAM = Analytics::FB_PARAM;

constexpr const char* AD_PLATFORM = "ironSource";
constexpr const char* AD_REVENUE_SOURCE = "ironsource_sdk";
constexpr const char* REVENUE_CURRENCY = "USD";

// getLatestAdError returns GAAdError values as plain integers, so the cast only restores the type.
GAAdError Category(int32_t code) {
    return static_cast<GAAdError>(Analytics::getLatestAdError(code));
}

// Fills what each ad event shares; callers add the failure reason and the duration where they
// apply.
GAAdEvent AdEvent(GAAdAction action, GAAdType type, std::string_view placement) {
    GAAdEvent e;
    e.action = action;
    e.type = type;
    e.sdk = Analytics::SDK_NAME;
    e.placement = std::string(placement);
    return e;
}

AnalyticsParams PlacementAndAction(std::string_view placement, Analytics::Ad_Action action) {
    return {TextParam(FB_PARAM::placement, std::string(placement)),
            TextParam(FB_PARAM::action, Name(action))};
}

bool IsImpressionMilestone(int32_t count) {
    // The lower bound matters because 0 % 10 is also 0. Counts 10, 20 and so on to 100 pass; 0, 35
    // and 110 do not.
    return count >= 1 && count <= 100 && count % 10 == 0;
}

// Saved at once: a count lost to a crash would send an impression milestone twice.
void CountImpression() {
    const int32_t count = User::AdImpressionCount();
    // The count stays at INT32_MAX once there, since adding 1 would overflow a signed integer.
    if (count < INT32_MAX) User::SetAdImpressionCount(count + 1);
    User::Save();
}

}  // namespace

void Analytics::EVENT_AdInterstitial(Ad_Action action, std::string_view placement) {
    AnalyticsParams params = PlacementAndAction(placement, action);
    AppendExtra(params);
    SendApp(FB_EVENT::ad_interstitial, params, true);

    // Only these two actions reach the game analytics; any other one ends with the app event
    // above.
    if (action == Ad_Action::shown) {
        AnalyticsKits::Game().Ad(AdEvent(GAAdAction::Show, GAAdType::Interstitial, placement));
    } else if (action == Ad_Action::dismissed) {
        GAAdEvent e = AdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, placement);
        // Reads the code that HandleInterstitialFailedToLoad stored last. It stays until another
        // failure or a reset replaces it, so a stored 509 reports NoFill here.
        e.noAdReason = Category(latestInterstitialError);
        AnalyticsKits::Game().Ad(e);
    }
}

// Sends the app event for any action, then a game-analytics event for `rewarded`, `close` and
// `start` only. The app event depends on the social kit; the game-analytics one does not.
void Analytics::EVENT_AdReward(Ad_Action action, std::string_view placement, bool isFirst) {
    AnalyticsParams params = PlacementAndAction(placement, action);
    params.push_back(IntegerParam(FB_PARAM::is_first, isFirst ? 1 : 0));
    AppendExtra(params);
    SendApp(FB_EVENT::ad_rewarded, params, false);

    if (action == Ad_Action::rewarded) {
        // A case-sensitive search anywhere in the name, so "shop_gold" matches and "Shop_gold"
        // does not. The token behind it still goes out once per install.
        if (placement.find("shop") != std::string_view::npos) EVENT_ShopAdRewared();
        GAAdEvent e = AdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, placement);
        // Taking the duration also removes it. If the reward stored 15000 ms, this event carries
        // 15000, and a later `close` has a duration only if the timer yields a new one.
        e.durationMs = TakeRewardedDuration(placement);
        AnalyticsKits::Game().Ad(e);
    } else if (action == Ad_Action::close) {
        GAAdEvent e = AdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, placement);
        e.noAdReason = Category(latestRewardedVideoError);
        e.durationMs = TakeRewardedDuration(placement);
        AnalyticsKits::Game().Ad(e);
    } else if (action == Ad_Action::start) {
        // A new request: a duration left over from an earlier video of this
        // placement must not be reported as this one's.
        state().rewardedDurations.erase(std::string(placement));
        AnalyticsKits::Game().Ad(AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, placement));
    }
}

void Analytics::EVENT_ShopAdRewared() {
    SendTokenOncePerInstall(AdjustEvents::singleton().first_shop_ad_reward);
}

// Reads the impression count without raising it, so callers run CountImpression first; the very
// first impression then reports 1. The attribution token goes out before the social check and does
// not depend on it.
void Analytics::EVENT_AdImpression() {
    const int32_t count = User::AdImpressionCount();
    SendToken(AdjustEvents::singleton().AdImpression(count));

    SocialSink& social = AnalyticsKits::Social();
    if (!social.IsInitialized()) return;
    social.LogAppEvent("AdImpression");
    // Comes on top of the plain event: impression 20 logs both "AdImpression" and
    // "AdImpression_20".
    if (IsImpressionMilestone(count)) social.LogAppEvent(Util::Format("AdImpression_{0}", count));
}

void Analytics::EVENT_AdOpen(Ad_Action action, std::string_view placement) {
    AnalyticsParams params = PlacementAndAction(placement, action);
    AppendExtra(params);
    SendApp(FB_EVENT::ad_open, params, true);
}

// Only remembers the code. EVENT_AdReward turns it into a category when it reports a `close`.
void Analytics::HandleRewardedAdFailedToLoad(int32_t code) {
    latestRewardedVideoError = code;
}

void Analytics::HandleRewardedAdFailedToShow(std::string_view /*placement*/) {}

void Analytics::OnApplicationPause(bool pauseStatus, std::string_view placement) {
    if (pauseStatus)
        AnalyticsKits::Game().PauseTimer(placement);
    else
        AnalyticsKits::Game().ResumeTimer(placement);
}

void Analytics::HandleRewardedAdOpening(std::string_view placement) {
    // Clears a duration no event has taken, even if no `start` was reported for this placement
    // before the video opened.
    state().rewardedDurations.erase(std::string(placement));
    AnalyticsKits::Game().StartTimer(placement);
}

// Stops the timer first, so the stored time ends at the reward and not when the player leaves the
// video. The count has to rise before EVENT_AdImpression, which picks the token and the milestone
// from it.
void Analytics::HandleUserEarnedReward(std::string_view placement) {
    StopRewardedTimer(placement);
    CountImpression();
    EVENT_AdImpression();
}

// For a video closed without a reward, this stores the play time that the `close` event then
// takes.
void Analytics::HandleRewardedAdClosed(std::string_view placement) {
    StopRewardedTimer(placement);
}

void Analytics::HandleInterstitialFailedToLoad(int32_t code) {
    latestInterstitialError = code;
}

void Analytics::HandleInterstitialFailedToShow(std::string_view /*placement*/) {}

// An interstitial counts as an impression on opening, a rewarded video only on its reward. Both
// raise the same saved count.
void Analytics::HandleInterstitialOpened(std::string_view /*placement*/) {
    CountImpression();
    EVENT_AdImpression();
}

void Analytics::HandleInterstitialLeftApplication(std::string_view placement) {
    AnalyticsKits::Game().Ad(AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, placement));
}

// Reported straight away from the code passed in; unlike the other two ad types, no last banner
// error is kept.
void Analytics::HandleBannerFailedToLoad(int32_t code) {
    GAAdEvent e = AdEvent(GAAdAction::FailedShow, GAAdType::Banner, "");
    e.noAdReason = Category(code);
    AnalyticsKits::Game().Ad(e);
}

void Analytics::HandleBannerOpened() {
    AnalyticsKits::Game().Ad(AdEvent(GAAdAction::Clicked, GAAdType::Banner, ""));
}

// Passes one impression to app analytics, attribution and game analytics in turn. Only the first
// depends on the social kit, so ad revenue still reaches the other two while that kit is down.
void Analytics::HandleImpressionSuccessEvent(const ImpressionData* impressionData) {
    if (!impressionData) return;
    const ImpressionData& data = *impressionData;
    if (GetBuildInfo().isDev) engine::Log::Info(data.ToString());

    // A missing, NaN or infinite revenue becomes 0.0 for app analytics and attribution. Game
    // analytics receives the record as it came.
    const double revenue = data.revenue && std::isfinite(*data.revenue) ? *data.revenue : 0.0;
    AnalyticsParams params{TextParam(FB_PARAM::ad_platform, AD_PLATFORM)};
    if (data.adNetwork) params.push_back(TextParam(FB_PARAM::ad_source, *data.adNetwork));
    if (data.adUnit) params.push_back(TextParam(FB_PARAM::ad_unit_name, *data.adUnit));
    if (data.instanceName) params.push_back(TextParam(FB_PARAM::ad_format, *data.instanceName));
    params.push_back(TextParam(FB_PARAM::currency, REVENUE_CURRENCY));
    params.push_back(NumberParam(FB_PARAM::value, revenue));
    // The same amount goes out under a second name. Unlike the optional texts above, revenue and
    // precision are present on every event, with "NONE" standing for a missing precision.
    params.push_back({"revenue", revenue});
    params.push_back({"precision", data.precision.value_or("NONE")});
    SendApp(FB_EVENT::ad_impression, params, false);

    AttributionAdRevenue adRevenue;
    adRevenue.source = AD_REVENUE_SOURCE;
    adRevenue.revenue = revenue;
    adRevenue.currency = REVENUE_CURRENCY;
    // Copied without the presence checks used above, so a missing value is handed on as missing.
    adRevenue.network = data.adNetwork;
    adRevenue.unit = data.adUnit;
    adRevenue.placement = data.placement;
    AnalyticsKits::Attribution().TrackAdRevenue(adRevenue);

    AnalyticsKits::Game().Impression(data);
}

void Analytics::HandleAdClickedEvent(std::string_view /*adUnitId*/) {
    SocialSink& social = AnalyticsKits::Social();
    if (social.IsInitialized()) social.LogAppEvent("AdClick");
}

void Analytics::StopRewardedTimer(std::string_view placement) {
    // With no result from the timer, an earlier stored duration stays as it is. That lets the
    // reward, the close and TakeRewardedDuration all call this for one video without wiping its
    // time.
    if (const auto ms = AnalyticsKits::Game().StopTimer(placement))
        state().rewardedDurations[std::string(placement)] = *ms;
}

// Stops a timer that may still run, then hands out the stored time once. With 15000 stored, the
// first call returns 15000 and erases it; a second call finds nothing unless the timer gave a new
// value.
std::optional<int64_t> Analytics::TakeRewardedDuration(std::string_view placement) {
    StopRewardedTimer(placement);
    const auto it = state().rewardedDurations.find(placement);
    if (it == state().rewardedDurations.end()) return std::nullopt;
    const int64_t ms = it->second;
    state().rewardedDurations.erase(it);
    return ms;
}

}  // namespace Quillnest::Core
