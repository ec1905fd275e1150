// The game-facing helper: placements, the one yes/no answer, the sound paused
// during a rewarded video, and the manager's answers when ads are off; over
// the editor back end, which answers every request after a second.
#include <gtest/gtest.h>

#include "app/AdsTestSupport.h"
#include "app/ads/AdsHelper.h"
#include "app/ads/EditorAdapter.h"
#include "app/ads/MediationAdapter.h"

namespace {

using namespace ads_test;
using Quillnest::Ads::AdCode;
using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdRealTimeWaits;
using QuillnestAssets::Common::AdsHelper;
using Done = AdsHelper::DoneCallback;

class AdsHelperTest : public AdsTest {
  protected:
    void UseEditorAdapter() {
        // The factory has to be set before Init; without one, Init builds the mediation adapter.
        AdManager::SetAdapterFactory([](AdRealTimeWaits& waits) {
            return std::make_unique<Quillnest::Ads::Adapter::EditorAdapter>(waits);
        });
        AdManager::Init();
    }
};

// One row of the table: the test's name suffix, the helper call to make, and the placement text
// the sink must receive for it.
struct Placement {
    const char* name;
    std::function<void(Done)> ask;
    const char* placement;
};

class AdsHelperPlacementTest : public AdsHelperTest, public ::testing::WithParamInterface<Placement> {};

// Three seconds is well past the editor's one-second answer, so a repeated answer would show up as
// a second element in the list. The sink's lines are compared whole, which also catches extra or
// misordered reports.
TEST_P(AdsHelperPlacementTest, RewardedEntryPointUsesItsPlacementAndAnswersOnce) {
    UseEditorAdapter();
    std::vector<bool> done;
    GetParam().ask([&](bool r) { done.push_back(r); });
    StepSeconds(3);
    EXPECT_EQ(done, std::vector<bool>{true});
    const std::string placement = GetParam().placement;
    EXPECT_EQ(sink_->lines, (std::vector<std::string>{"AdReward start " + placement + " first",
                                                      "AdReward rewarded " + placement + " first"}));
}

// Some placements are built from arguments: the upgrade type becomes a suffix, the factor 3 ends
// up in "levelend_ad3x", and the item id is appended to "shop_ad_item_". The names become test
// names, so they must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, AdsHelperPlacementTest,
    ::testing::Values(
        Placement{"UpgradeLevel",
                  [](Done d) { AdsHelper::ShowRewardedVideo_Upgrade(AdsHelper::EUpgradeType::level, d); },
                  "upgrade_ad_level"},
        Placement{"UpgradeOffline",
                  [](Done d) { AdsHelper::ShowRewardedVideo_Upgrade(AdsHelper::EUpgradeType::offline, d); },
                  "upgrade_ad_offline"},
        Placement{"IngameReward", [](Done d) { AdsHelper::ShowRewardedVideo_IngameReward(3, d); },
                  "levelend_ad3x"},
        Placement{"ChangeSkinColor", [](Done d) { AdsHelper::ShowRewardedVideo_ChangeSkinColor(d); },
                  "shop_color"},
        Placement{"ShopGetMoreCoin", [](Done d) { AdsHelper::ShowRewardedVideo_ShopGetMoreCoin(d); },
                  "shop_gem"},
        Placement{"ShopAdsItem", [](Done d) { AdsHelper::ShowRewardedVideo_ShopAdsItem("sword_07", d); },
                  "shop_ad_item_sword_07"},
        Placement{"OfflineBonus", [](Done d) { AdsHelper::ShowRewardedVideo_OfflineBonus(d); }, "offline"}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer is due at one second: the sound is still paused at 0.5 s and back at 1.5 s. The first
// reward also sets the user's mark, which is why the second request is reported as "again" and not
// "first".
TEST_F(AdsHelperTest, SoundIsPausedUntilTheAnswerAndTheFirstRewardIsMarked) {
    UseEditorAdapter();
    std::vector<bool> done;
    AdsHelper::ShowRewardedVideo_ShopGetMoreCoin([&](bool r) { done.push_back(r); });
    EXPECT_TRUE(engine::AudioListener::pause());
    StepSeconds(0.5);
    EXPECT_TRUE(engine::AudioListener::pause());
    StepSeconds(1);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(Quillnest::Core::User::IsRewardShown());
    AdsHelper::ShowRewardedVideo_ShopGetMoreCoin([&](bool r) { done.push_back(r); });
    StepSeconds(1.5);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
    EXPECT_EQ(sink_->Count("AdReward start shop_gem again"), 1u);
}

// The second request makes the first answer false before either video has ended. That early answer
// must not resume the sound, because the second video still needs it paused. The count of
// outstanding requests has to return to zero, or a later pause could not be matched with its end.
TEST_F(AdsHelperTest, ReplacedRequestDoesNotBringTheSoundBackUnderTheNewVideo) {
    AdManager::Init();  // the mediation adapter over the desktop service
    std::vector<bool> first, second;
    AdsHelper::ShowRewardedVideo_ShopGetMoreCoin([&](bool r) { first.push_back(r); });
    AdsHelper::ShowRewardedVideo_ChangeSkinColor([&](bool r) { second.push_back(r); });
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(engine::AudioListener::pause()) << "the second video plays without its pause";
    StepUntil([&] { return !second.empty(); }, 20);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(AdsHelper::OutstandingRewarded(), 0);
}

// Nothing is stepped here, so both answers must arrive inside the calls themselves.
TEST_F(AdsHelperTest, AdsOffAnswerAtOnce) {
    UseEditorAdapter();
    AdManager::SetEnable(false);
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_gem", true, 5.f);
    AdManager::ShowInterstitial(answers.Interstitial(), "levelend", true, 5.f);
    EXPECT_EQ(answers.codes, std::vector<AdCode>{AdCode::FAIL});
    EXPECT_EQ(answers.shown, std::vector<bool>{false});
    EXPECT_FALSE(AdManager::IsRewardedAdReady());
    EXPECT_TRUE(AdManager::IsInterstitialReady()) << "readiness of interstitials does not look at the switch";
    // Through the helper, a refused request must also leave the sound running, since no later
    // event would resume it.
    std::vector<bool> done;
    AdsHelper::ShowRewardedVideo_OfflineBonus([&](bool r) { done.push_back(r); });
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_FALSE(engine::AudioListener::pause());
}

// Init is never called, so the static entry points must answer without a manager instead of
// leaving the caller waiting.
TEST_F(AdsHelperTest, NoManagerAnswersFail) {
    Answers answers;
    AdManager::ShowRewardedVideo(answers.Rewarded(), "shop_gem", true, 5.f);
    AdManager::ShowInterstitial(answers.Interstitial(), "levelend", true, 5.f);
    EXPECT_EQ(answers.codes, std::vector<AdCode>{AdCode::FAIL});
    EXPECT_EQ(answers.shown, std::vector<bool>{false});
    EXPECT_FALSE(AdManager::IsInterstitialReady());
}

TEST_F(AdsHelperTest, EditorAdapterAnswersAfterOneSecondOfRealTime) {
    UseEditorAdapter();
    Answers answers;
    // With scaled time stopped, only a wait on real time can finish. The checks at 0.9 s and 1.1 s
    // bracket the one-second answer.
    engine::Time::SetTimeScale(0.f);
    AdManager::ShowInterstitial(answers.Interstitial(), "levelend", true, 5.f);
    StepSeconds(0.9);
    EXPECT_TRUE(answers.shown.empty());
    StepSeconds(0.2);
    // The time scale is global to the engine, so it is put back before the test ends.
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(answers.shown, std::vector<bool>{true});
}

// The second Init must keep the first instance, because replacing it would drop the adapter and
// any request in it. With no factory set, the adapter is the mediation one. Living in the
// don't-destroy scene is what carries the manager across scene loads.
TEST_F(AdsHelperTest, InitInstallsOneManagerThatSurvivesSceneLoads) {
    AdManager::Init();
    auto* first = AdManager::singleton.Get();
    AdManager::Init();
    EXPECT_EQ(AdManager::singleton.Get(), first);
    EXPECT_NE(dynamic_cast<Quillnest::Ads::Adapter::MediationAdapter*>(first->adapter()), nullptr);
    EXPECT_EQ(first->gameObject()->scene(), engine_->dontDestroyScene());
    EXPECT_TRUE(Logged(engine::LogLevel::Debug, "[MediationAdapter] MediationAdapter"));
}

}  // namespace
