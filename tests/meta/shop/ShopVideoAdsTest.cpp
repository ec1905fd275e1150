// Purchase by video over the game's real ad path (the editor back end answers
// every rewarded request after a second), not a scripted stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ShopTestSupport.h"
#include "app/AdsTestSupport.h"
#include "app/ads/AdManager.h"
#include "app/ads/EditorAdapter.h"

namespace {

using Quillnest::Ads::AdManager;
using Quillnest::Ads::AdRealTimeWaits;
using namespace shop_test;

// Runs item purchases by video through AdManager with no video shower installed, on top of the ads
// fixture. One test gives AdManager an editor adapter and steps time until the answer arrives; the
// other starts no ads and expects a refusal. The purchase manager is a shared instance, so it is
// unloaded before and after each test, while the ads fixture is still up.
class ShopVideoAdsTest : public ads_test::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        ParseCatalogue();
        // An empty shower removes a scripted one left by another test, which would otherwise take
        // the request before the ads do.
        PurchaseManager::SetVideoShower({});
        PurchaseManager::Unload();
    }
    void TearDown() override {
        PurchaseManager::Unload();
        AdsTest::TearDown();
    }
};

TEST_F(ShopVideoAdsTest, WatchedItemVideoPaysOneVideoOnTheItemsPlacement) {
    // The factory has to be in place before Init, which is when the adapter is needed.
    AdManager::SetAdapterFactory([](AdRealTimeWaits& waits) {
        return std::make_unique<Quillnest::Ads::Adapter::EditorAdapter>(waits);
    });
    AdManager::Init();
    const ShopItem* item = DataBase::Get<ShopItem>(SKIN_VIDEO);
    ASSERT_NE(item, nullptr);
    std::vector<bool> answers;
    PurchaseManager::Instance().TryBuyByAds(item, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(PurchaseManager::Instance().IsVideoPending());
    StepUntil([&] { return !answers.empty(); }, 5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The item costs 3 videos, so one watched video leaves it at 1 of 3, not yet bought.
    EXPECT_EQ(PurchaseManager::Instance().GetPaymentData(item)->AmountPayment, 1);
    EXPECT_EQ(sink_->Count("AdReward start shop_ad_item_Robot first"), 1u);
    EXPECT_FALSE(PurchaseManager::Instance().IsVideoPending());
}

// No adapter factory is set and Init is not called here, so the callback must still come, with
// false.
TEST_F(ShopVideoAdsTest, NoAdsAnswerFalseAndPayNothing) {
    const ShopItem* item = DataBase::Get<ShopItem>(SKIN_VIDEO);
    ASSERT_NE(item, nullptr);
    std::vector<bool> answers;
    PurchaseManager::Instance().TryBuyByAds(item, [&](bool ok) { answers.push_back(ok); });
    StepSeconds(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    const auto* data = PurchaseManager::Instance().GetPaymentData(item);
    EXPECT_TRUE(data == nullptr || data->AmountPayment == 0);
    EXPECT_FALSE(PurchaseManager::Instance().IsVideoPending());
}

}  // namespace
