/*
 * Turns each kind of ad request into a placement string and passes it to AdManager, reporting the
 * steps to the analytics sink. The rewarded entry points all end in _ShowRewardedVideo, which
 * pauses the sound, counts the request and wraps the caller's callback. The answer lifts the pause
 * once no counted request is left, then passes on yes or no. The count is one static without a
 * lock, so requests and answers belong on one thread.
 */
#include "app/ads/AdsHelper.h"

#include <memory>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdManager.h"
#include "data/profile/User.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"

namespace QuillnestAssets::Common {

using Quillnest::Ads::AdAction;
using Quillnest::Ads::AdCode;
using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdAnalytics::Sink;
using Quillnest::Core::User;

namespace {

// Counted per engine run: requests of an engine that has gone will never answer.
int& Outstanding() {
    static int n = 0;
    static uint64_t serial = 0;
    const engine::Engine* e = engine::Engine::Current();
    const uint64_t now = e ? e->serial() : 0;
    // Without a current engine the serial reads as 0, and a change of serial clears the count
    // before it is used.
    if (now != serial) {
        serial = now;
        n = 0;
    }
    return n;
}

}  // namespace

std::string_view AdsHelper::UpgradeTypeName(EUpgradeType type) {
    return type == EUpgradeType::offline ? "offline" : "level";
}

int AdsHelper::OutstandingRewarded() {
    return Outstanding();
}

void AdsHelper::ShowRewardedVideo_Upgrade(EUpgradeType upgradeType, DoneCallback doneCallback) {
    _ShowRewardedVideo("upgrade_ad_" + std::string(UpgradeTypeName(upgradeType)), std::move(doneCallback));
}

void AdsHelper::ShowRewardedVideo_IngameReward(int32_t multiply, DoneCallback doneCallback) {
    // A multiply of 3 gives the placement levelend_ad3x.
    _ShowRewardedVideo("levelend_ad" + std::to_string(multiply) + "x", std::move(doneCallback));
}

void AdsHelper::ShowRewardedVideo_ChangeSkinColor(DoneCallback doneCallback) {
    _ShowRewardedVideo("shop_color", std::move(doneCallback));
}

void AdsHelper::ShowRewardedVideo_ShopGetMoreCoin(DoneCallback doneCallback) {
    _ShowRewardedVideo("shop_gem", std::move(doneCallback));
}

void AdsHelper::ShowRewardedVideo_ShopAdsItem(std::string_view itemName, DoneCallback doneCallback) {
    _ShowRewardedVideo("shop_ad_item_" + std::string(itemName), std::move(doneCallback));
}

void AdsHelper::ShowRewardedVideo_OfflineBonus(DoneCallback doneCallback) {
    _ShowRewardedVideo("offline", std::move(doneCallback));
}

void AdsHelper::ShowInterstitial_AfterIngameReward(std::function<void()> doneCallback) {
    _ShowInterstitial("levelend", std::move(doneCallback));
}

void AdsHelper::_ShowRewardedVideo(const std::string& placement, DoneCallback doneCallback) {
    AdManager::CancelInterstitial();
    engine::AudioListener::SetPause(true);
    // Counted before the request goes out, so that an answer given from inside the call finds it
    // and takes it off again.
    ++Outstanding();
    Sink().AdReward(AdAction::start, placement, !User::IsRewardShown());

    // Exactly one answer reaches the caller even if the back end misbehaved.
    auto answered = std::make_shared<bool>(false);
    AdManager::ShowRewardedVideo(
        [placement, answered, doneCallback = std::move(doneCallback)](AdCode code) {
            if (*answered) return;
            *answered = true;
            // A replaced request's answer must not bring the sound back under
            // the video that replaced it.
            if (--Outstanding() <= 0) {
                // The count drops below zero when the engine changed after the request: it was
                // cleared to 0, and this answer takes it to -1. Back at 0, the next request counts
                // as 1.
                Outstanding() = 0;
                engine::AudioListener::SetPause(false);
            }
            // Read before SetIsRewardShown below, so that the first earned reward is still
            // reported as the first. A video closed without a reward leaves the flag alone.
            const bool isFirst = !User::IsRewardShown();
            if (code == AdCode::REWARED) {
                Sink().AdReward(AdAction::rewarded, placement, isFirst);
                User::SetIsRewardShown(true);
                if (doneCallback) doneCallback(true);
            } else {
                Sink().AdReward(AdAction::close, placement, isFirst);
                if (doneCallback) doneCallback(false);
            }
        },
        placement, true, REWARDED_TIME_OUT);
}

void AdsHelper::_ShowInterstitial(const std::string& placement, std::function<void()> doneCallback) {
    Sink().AdInterstitial(AdAction::prompt, placement);
    AdManager::ShowInterstitialByCondition(std::move(doneCallback), placement);
}

}  // namespace QuillnestAssets::Common
