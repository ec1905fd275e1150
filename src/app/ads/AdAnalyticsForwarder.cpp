/*
 * Translates calls on the ad sink interface into calls on the static members of Analytics. Once
 * Install has run, whatever the ad code reports through AdAnalytics::Sink() arrives here and is
 * passed on within the same call. The object holds no data, so what lasts between reports, such as
 * the latest error codes, lives in Analytics. Most methods pass their arguments straight through;
 * the action enum, the impression record and the star count are converted first.
 */
#include "app/ads/AdAnalyticsForwarder.h"

#include <memory>
#include <string>

#include "app/analytics/Analytics.h"

namespace Quillnest::Ads {

namespace {

using Quillnest::Core::Analytics;

// Both enums carry the same numbers, one per analytics action.
Analytics::Ad_Action ToAnalytics(AdAction action) {
    // The number passes unchecked: AdAction::rewarded arrives as 6, whatever the other enum calls
    // 6. Renumbering one enum means renumbering both.
    return static_cast<Analytics::Ad_Action>(static_cast<int32_t>(action));
}

// The event that carries the stars the player gave on the rating card.
constexpr const char* kReviewRatedEvent = "review_rating";

}  // namespace

// The sink slot shares ownership of the forwarder, so it lives until another Install replaces it.
// Reports made before this call reach the silent sink and are not replayed.
void AdAnalyticsForwarder::Install() {
    AdAnalytics::Install(std::make_shared<AdAnalyticsForwarder>());
}

void AdAnalyticsForwarder::AdInterstitial(AdAction action, std::string_view placement) {
    Analytics::EVENT_AdInterstitial(ToAnalytics(action), placement);
}

void AdAnalyticsForwarder::AdReward(AdAction action, std::string_view placement, bool isFirst) {
    Analytics::EVENT_AdReward(ToAnalytics(action), placement, isFirst);
}

// Sends no event: the code is only stored, and a newer one overwrites it.
void AdAnalyticsForwarder::LatestRewardedVideoError(int32_t code) {
    Analytics::latestRewardedVideoError = code;
}

void AdAnalyticsForwarder::LatestInterstitialError(int32_t code) {
    Analytics::latestInterstitialError = code;
}

void AdAnalyticsForwarder::RewardedAdOpening(std::string_view placement) {
    Analytics::HandleRewardedAdOpening(placement);
}

void AdAnalyticsForwarder::RewardedAdFailedToShow(std::string_view placement) {
    Analytics::HandleRewardedAdFailedToShow(placement);
}

void AdAnalyticsForwarder::UserEarnedReward(std::string_view placement) {
    Analytics::HandleUserEarnedReward(placement);
}

void AdAnalyticsForwarder::RewardedAdClosed(std::string_view placement) {
    Analytics::HandleRewardedAdClosed(placement);
}

void AdAnalyticsForwarder::InterstitialFailedToShow(std::string_view placement) {
    Analytics::HandleInterstitialFailedToShow(placement);
}

void AdAnalyticsForwarder::InterstitialOpened(std::string_view placement) {
    Analytics::HandleInterstitialOpened(placement);
}

void AdAnalyticsForwarder::InterstitialLeftApplication(std::string_view placement) {
    Analytics::HandleInterstitialLeftApplication(placement);
}

void AdAnalyticsForwarder::BannerOpened() {
    Analytics::HandleBannerOpened();
}

void AdAnalyticsForwarder::AdClicked(std::string_view adUnitId) {
    Analytics::HandleAdClickedEvent(adUnitId);
}

void AdAnalyticsForwarder::ImpressionSuccess(const AdImpressionData& impression) {
    // The strings of AdImpressionData have no absent state, so an empty one counts as absent and
    // leaves the default in data. Revenue and precision are optionals already and are handed over
    // as they are, which keeps a missing revenue distinct from 0 dollars.
    Quillnest::Core::ImpressionData data;
    if (!impression.adNetwork.empty()) data.adNetwork = impression.adNetwork;
    if (!impression.adUnit.empty()) data.adUnit = impression.adUnit;
    if (!impression.instanceName.empty()) data.instanceName = impression.instanceName;
    if (!impression.placement.empty()) data.placement = impression.placement;
    data.revenue = impression.revenue;
    data.precision = impression.precision;
    // The pointer is to a local, good only during this call.
    Analytics::HandleImpressionSuccessEvent(&data);
}

void AdAnalyticsForwarder::ApplicationPause(bool paused, std::string_view rewardedPlacement) {
    Analytics::OnApplicationPause(paused, rewardedPlacement);
}

void AdAnalyticsForwarder::PromptRatings() {
    Analytics::LogFirebase("prompt_ratings");
}

// The count is sent as decimal text, so 4 stars become "4". A card put off arrives as 0 and is
// logged too, as "0".
void AdAnalyticsForwarder::ReviewRated(int stars) {
    Analytics::LogFirebase(kReviewRatedEvent, Analytics::FB_PARAM::value, std::to_string(stars));
}

}  // namespace Quillnest::Ads
