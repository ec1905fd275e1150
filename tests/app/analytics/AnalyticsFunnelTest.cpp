// Design events and the once-only and shop events: their texts, who sends what
// once per install, and the resource events of currency in and out.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::Json;
using Quillnest::Core::Analytics;
using Strings = std::vector<std::string>;

// Each test makes a run of event calls and compares the records written after the mark, in order,
// or looks up the last record of one kind. Design events become three names joined by colons.
// Once-only events save a marker in the settings when they are first sent, and Restart shows that
// the marker, not memory, holds later calls back. The social kit is brought up first because the
// tests also expect app events.
class AnalyticsFunnelTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        InitSocial();
        Mark();
    }
};

TEST_F(AnalyticsFunnelTest, DesignEventsJoinTheThreeNames) {
    Analytics::EVENT_Custom(Analytics::Custom_Category::Tutorial, Analytics::Custom_SubCategory::Level03,
                            Analytics::Custom_OutCome::Start);
    Analytics::Event_Normal_Funnel("Promo", Analytics::Custom_OutCome::Open);
    Analytics::Event_Tutorial_Funnel("Intro", Analytics::Custom_OutCome::End);
    Analytics::EVENT_NewUnlock(1);
    Analytics::EVENT_NewUnlock(3);
    // Only known steps are sent. Steps 4 and 0 are dropped without a record, so twelve calls give
    // ten lines.
    Analytics::EVENT_NewUnlock(4);  // no such step
    Analytics::EVENT_NewUnlock(0);
    Analytics::EVENT_StartShade(2);
    Analytics::EVENT_EndShade(2);
    Analytics::EVENT_BuyShop01();
    Analytics::EVENT_BuyShop02();
    Analytics::EVENT_BuyUpgrade();
    EXPECT_EQ(SinceMark(),
              (Strings{"game design Tutorial:Level03:Start", "game design Normal:Promo:Open",
                       "game design Tutorial:Intro:End", "game design Tutorial:Newunlock01:Open",
                       "game design Tutorial:Newunlock03:Open", "game design Tutorial:Shade_2:Start",
                       "game design Tutorial:Shade_2:End", "game design Normal:VisitShop01:Buy",
                       "game design Normal:VisitShop02:Buy", "game design Normal:Upgrade:Buy"}));
}

TEST_F(AnalyticsFunnelTest, TheFirstTapIsSentOncePerInstall) {
    Analytics::EVENT_FirstTap();
    Analytics::EVENT_FirstTap();
    Restart();
    // The marker was saved under the event's own name, so this third tap, in what counts as a new
    // process, is still held back.
    Analytics::EVENT_FirstTap();
    EXPECT_EQ(SinceMark(), (Strings{"game design Tutorial:Firstopen:Start", "app f_first_tap"}));
    EXPECT_EQ(engine::Settings::GetInt("f_first_tap"), 1);
}

TEST_F(AnalyticsFunnelTest, ShopVisitsAreAlwaysSentAndTheirTokenOncePerInstall) {
    Analytics::EVENT_VisitShop01();
    Analytics::EVENT_VisitShop02();
    // Three visits give an app event and a design event each, and the single token comes between
    // the first pair, which makes seven records. Without a saved marker, the visit after the
    // restart would send the token again.
    Restart();
    Analytics::EVENT_VisitUpgrade();
    EXPECT_EQ(SinceMark(), (Strings{"app visit_shop", "attribution tok_first_visit_shop",
                                    "game design Normal:VisitShop01:Start", "app visit_shop",
                                    "game design Normal:VisitShop02:Start", "app visit_shop",
                                    "game design Normal:Upgrade:Start"}));
}

TEST_F(AnalyticsFunnelTest, CurrencyInAndOutAreResourceAndAppEvents) {
    using Quillnest::Core::AnalyticsString::ItemType;
    // The last argument has two uses: it is the item id of the game's resource event and the
    // placement of the app event. The currency likewise fills both the currency name and the item
    // name.
    Analytics::Event_GetCoin(Quillnest::Core::AnalyticsString::COIN, 120, ItemType::reward, "levelend");
    Json resource = LastOf("game", "resource");
    EXPECT_EQ(resource["flow"], "Source");
    EXPECT_EQ(resource["currency"], "coin");
    EXPECT_EQ(resource["amount"], 120);
    EXPECT_EQ(resource["item_type"], "reward");
    EXPECT_EQ(resource["item_id"], "levelend");
    EXPECT_EQ(LastAppEvent("earn_virtual_currency")["params"], Json({{"placement", "levelend"},
                                                                     {"Virtual_currency_name", "coin"},
                                                                     {"item_name", "coin"},
                                                                     {"value", 120}}));

    // Spending takes the same arguments as earning, but the flow becomes Sink and the app event
    // changes its name. The amount stays positive: 300 goes out as 300, with the direction given
    // by the flow alone.
    Analytics::Event_UseCoin("coin", 300, ItemType::buy, "shop");
    resource = LastOf("game", "resource");
    EXPECT_EQ(resource["flow"], "Sink");
    EXPECT_EQ(resource["item_type"], "buy");
    EXPECT_EQ(LastAppEvent("spend_virtual_currency")["params"]["value"], 300);
}

TEST_F(AnalyticsFunnelTest, NotificationsNameTheirPlacementAndAction) {
    Analytics::EVENT_MobileNotification(Analytics::Event_Action::prompt, Analytics::Noti_Placement::ios);
    // The whole parameter object is compared, so an extra key would fail here as well as a wrong
    // value.
    EXPECT_EQ(LastAppEvent("notification")["params"], Json({{"placement", "ios"}, {"action", "prompt"}}));
}

}  // namespace
