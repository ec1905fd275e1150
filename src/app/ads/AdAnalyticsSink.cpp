/*
 * Holds the one process-wide sink that ad and review reports go through, and the text names of the
 * ad actions. Install fills a shared slot and Sink reads it on each call, falling back to a sink
 * that does nothing, so callers never need a null check.
 */
#include "app/ads/AdAnalyticsSink.h"

namespace Quillnest::Ads {

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::none:
            return "none";
        case AdAction::prompt:
            return "prompt";
        case AdAction::start:
            return "start";
        case AdAction::shown:
            return "shown";
        case AdAction::dismissed:
            return "dismissed";
        case AdAction::close:
            return "close";
        case AdAction::rewarded:
            return "rewarded";
    }
    // Reached only by a number outside the enum, such as a cast of 9. With no default case above,
    // compilers can warn when a new action lacks a name.
    return "none";
}

namespace {

class SilentSink final : public IAdAnalyticsSink {
  public:
    void AdInterstitial(AdAction, std::string_view) override {}
    void AdReward(AdAction, std::string_view, bool) override {}
    void LatestRewardedVideoError(int32_t) override {}
    void LatestInterstitialError(int32_t) override {}
    void RewardedAdOpening(std::string_view) override {}
    void RewardedAdFailedToShow(std::string_view) override {}
    void UserEarnedReward(std::string_view) override {}
    void RewardedAdClosed(std::string_view) override {}
    void InterstitialFailedToShow(std::string_view) override {}
    void InterstitialOpened(std::string_view) override {}
    void InterstitialLeftApplication(std::string_view) override {}
    void BannerOpened() override {}
    void AdClicked(std::string_view) override {}
    void ImpressionSuccess(const AdImpressionData&) override {}
    void ApplicationPause(bool, std::string_view) override {}
    void PromptRatings() override {}
    void ReviewRated(int) override {}
};

std::shared_ptr<IAdAnalyticsSink>& Installed() {
    // Being local to the function, the slot is built on first use, so Install works even during
    // static initialisation.
    static std::shared_ptr<IAdAnalyticsSink> sink;
    return sink;
}

}  // namespace

namespace AdAnalytics {

void Install(std::shared_ptr<IAdAnalyticsSink> sink) {
    Installed() = std::move(sink);
}

// The reference carries no ownership: Install may destroy the sink behind it, so fetch it anew for
// each report rather than keeping it.
IAdAnalyticsSink& Sink() {
    static SilentSink silent;
    const auto& sink = Installed();
    return sink ? *sink : silent;
}

}  // namespace AdAnalytics

}  // namespace Quillnest::Ads
