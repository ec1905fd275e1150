/*
 * Writes each analytics report as a line of text: the report's name, then its arguments, separated
 * by single spaces. The report methods build their line with Join and append it through Add, so
 * the lines stand in call order, and Count then searches them by prefix. The text is copied into
 * the line, so the views passed in need not outlive the call.
 */
#include "app/ads/RecordingAdAnalyticsSink.h"

#include <cstdio>

namespace Quillnest::Ads {

namespace {

// Puts one space between the parts even when the second is empty, so AdClicked with an empty id
// gives "AdClicked " with a trailing space.
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += ' ';
    s += b;
    return s;
}

}  // namespace

// Matches text, not whole words: "RewardedAd" counts openings, closes and failures to show alike,
// and "ReviewRated 1" would also match "ReviewRated 10". An empty prefix counts every line, and a
// line shorter than the prefix does not match.
size_t RecordingAdAnalyticsSink::Count(std::string_view prefix) const {
    size_t n = 0;
    for (const auto& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

void RecordingAdAnalyticsSink::AdInterstitial(AdAction action, std::string_view placement) {
    Add(Join(Join("AdInterstitial", AdActionName(action)), placement));
}
void RecordingAdAnalyticsSink::AdReward(AdAction action, std::string_view placement, bool isFirst) {
    Add(Join(Join(Join("AdReward", AdActionName(action)), placement), isFirst ? "first" : "again"));
}
void RecordingAdAnalyticsSink::LatestRewardedVideoError(int32_t code) {
    Add(Join("LatestRewardedVideoError", std::to_string(code)));
}
void RecordingAdAnalyticsSink::LatestInterstitialError(int32_t code) {
    Add(Join("LatestInterstitialError", std::to_string(code)));
}
void RecordingAdAnalyticsSink::RewardedAdOpening(std::string_view placement) {
    Add(Join("RewardedAdOpening", placement));
}
void RecordingAdAnalyticsSink::RewardedAdFailedToShow(std::string_view placement) {
    Add(Join("RewardedAdFailedToShow", placement));
}
void RecordingAdAnalyticsSink::UserEarnedReward(std::string_view placement) {
    Add(Join("UserEarnedReward", placement));
}
void RecordingAdAnalyticsSink::RewardedAdClosed(std::string_view placement) {
    Add(Join("RewardedAdClosed", placement));
}
void RecordingAdAnalyticsSink::InterstitialFailedToShow(std::string_view placement) {
    Add(Join("InterstitialFailedToShow", placement));
}
void RecordingAdAnalyticsSink::InterstitialOpened(std::string_view placement) {
    Add(Join("InterstitialOpened", placement));
}
void RecordingAdAnalyticsSink::InterstitialLeftApplication(std::string_view placement) {
    Add(Join("InterstitialLeftApplication", placement));
}
void RecordingAdAnalyticsSink::BannerOpened() {
    Add("BannerOpened");
}
void RecordingAdAnalyticsSink::AdClicked(std::string_view adUnitId) {
    Add(Join("AdClicked", adUnitId));
}
void RecordingAdAnalyticsSink::ImpressionSuccess(const AdImpressionData& impression) {
    // An impression without revenue reads "none", which keeps it apart from a revenue of zero,
    // written "0.0000". A value of 0.01234 becomes "0.0123", and longer text is cut to fit the
    // buffer.
    char revenue[32] = "none";
    if (impression.revenue) std::snprintf(revenue, sizeof revenue, "%.4f", *impression.revenue);
    Add(Join(Join(Join("ImpressionSuccess", impression.adUnit), impression.placement), revenue));
}
void RecordingAdAnalyticsSink::ApplicationPause(bool paused, std::string_view rewardedPlacement) {
    Add(Join(Join("ApplicationPause", paused ? "paused" : "resumed"), rewardedPlacement));
}
void RecordingAdAnalyticsSink::PromptRatings() {
    Add("PromptRatings");
}
void RecordingAdAnalyticsSink::ReviewRated(int stars) {
    Add(Join("ReviewRated", std::to_string(stars)));
}

}  // namespace Quillnest::Ads
