// The game's entry points to ads: each rewarded placement answers one yes/no
// (was the reward earned), the interstitial entry point just says when it has
// asked. The engine's sound is paused while a rewarded video is up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace QuillnestAssets::Common {

class AdsHelper {
  public:
    enum class EUpgradeType : int32_t { level = 0, offline = 1 };
    using DoneCallback = std::function<void(bool rewarded)>;

    static constexpr float REWARDED_TIME_OUT = 5.f;

    static void ShowRewardedVideo_Upgrade(EUpgradeType upgradeType, DoneCallback doneCallback);
    static void ShowRewardedVideo_IngameReward(int32_t multiply, DoneCallback doneCallback);
    static void ShowRewardedVideo_ChangeSkinColor(DoneCallback doneCallback);
    static void ShowRewardedVideo_ShopGetMoreCoin(DoneCallback doneCallback);
    static void ShowRewardedVideo_ShopAdsItem(std::string_view itemName, DoneCallback doneCallback);
    static void ShowRewardedVideo_OfflineBonus(DoneCallback doneCallback);
    static void ShowInterstitial_AfterIngameReward(std::function<void()> doneCallback);

    static std::string_view UpgradeTypeName(EUpgradeType type);
    // Rewarded requests asked for and not answered yet; the sound stays paused while any is.
    static int OutstandingRewarded();

  private:
    static void _ShowRewardedVideo(const std::string& placement, DoneCallback doneCallback);
    static void _ShowInterstitial(const std::string& placement, std::function<void()> doneCallback);
};

}  // namespace QuillnestAssets::Common
