// The shop screens' rules that need no scene: pages of six, the roulette's
// timing and its walk never standing still, the preview's angle kept within a
// turn, and the coins-for-video reward when the configuration gives none.
#include <gtest/gtest.h>

#include <string>

#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Random.h"
#include "meta/shop/ui/ModelController.h"
#include "meta/shop/ui/PurchaseButtonsState.h"
#include "meta/shop/ui/RouletteSchedule.h"
#include "meta/shop/ui/ShopPages.h"

namespace {

namespace Pages = Kestrun::Shop::UI::ShopPages;
namespace Roulette = Kestrun::Shop::UI::RouletteSchedule;
using Quillnest::Statics::EShopMainCategory;

// Checks the shop's screen arithmetic as plain function calls, with no engine fixture. Page counts
// and rewards run as tables of named cases, while the roulette and the preview angle are checked
// with worked values and long loops that would show a drift or a repeat. Shared state is touched
// in two places: the random generator, seeded before the walk, and the static tables, which the
// reward cases reset around each run.
struct PageCase {
    const char* name;
    int items, page, begin, end, pages;
};

class ShopPagesTest : public testing::TestWithParam<PageCase> {};

TEST_P(ShopPagesTest, PageHoldsItsSixOrTheRest) {
    const PageCase& c = GetParam();
    EXPECT_EQ(Pages::PageCount(c.items), c.pages);
    const Pages::Range r = Pages::PageRange(c.page, c.items);
    EXPECT_EQ(r.begin, c.begin);
    EXPECT_EQ(r.end, c.end);
}

// Ranges are half open: with 7 items, page 1 runs from 6 to 7 and holds one tile. A page outside
// the valid ones gives 0 to 0, not a range past the end such as 12 to 7.
INSTANTIATE_TEST_SUITE_P(Cases, ShopPagesTest,
                         testing::Values(PageCase{"NoItems", 0, 0, 0, 0, 0},
                                         PageCase{"OneItem", 1, 0, 0, 1, 1},
                                         PageCase{"SixFillOnePage", 6, 0, 0, 6, 1},
                                         PageCase{"SevenSecondPageHoldsOne", 7, 1, 6, 7, 2},
                                         PageCase{"PageBeyondTheLastIsEmpty", 7, 2, 0, 0, 2},
                                         PageCase{"NegativePageIsEmpty", 7, -1, 0, 0, 2}),
                         [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

// 13 items make three pages, so page 5 clamps to index 2. With no items there is no last page, and
// the index must still come out as 0, not -1.
TEST(ShopPagesClamp, TurningStopsAtTheFirstAndLastPage) {
    EXPECT_EQ(Pages::ClampPage(-1, 13), 0);
    EXPECT_EQ(Pages::ClampPage(5, 13), 2);
    EXPECT_EQ(Pages::ClampPage(3, 0), 0);
}

// Each of the first six steps lasts three quarters of the one before: 0.4, 0.3, 0.225 and so on.
// Six steps then hold 0.0711914 (0.4 times 0.75 to the sixth), and the last six grow back by the
// same ratio up to 0.3. The sum is about 2.73 seconds, inside the 0.05 allowed around 2.7.
TEST(RouletteScheduleTest, StepsSpeedUpHoldAndSlowBackDown) {
    const auto steps = Roulette::Steps();
    ASSERT_EQ(steps.size(), 18u);
    const float speedUp[] = {0.4f, 0.3f, 0.225f, 0.16875f, 0.1265625f, 0.094921875f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(steps[i].seconds, speedUp[i], 1e-6) << i;
    for (int i = 6; i < 12; ++i) EXPECT_NEAR(steps[i].seconds, 0.0711914f, 1e-5) << i;
    EXPECT_NEAR(steps[12].seconds, 0.0711914f, 1e-5);
    EXPECT_NEAR(steps[17].seconds, 0.3f, 1e-4);
    EXPECT_NEAR(Roulette::TotalSeconds(), 2.7f, 0.05f);
}

// An index of -1 means there is no previous tile. With two tiles the walk can only alternate, the
// tightest case of never repeating. A single tile has nowhere else to go, so it is the one case
// where the index may stay, and no tiles at all give -1.
TEST(RouletteScheduleTest, EveryMoveGoesToAnotherTileAndReachesThemAll) {
    engine::Random::InitState(99u);
    for (int count : {2, 3, 6}) {
        int previous = Roulette::NextIndex(-1, count);
        std::vector<int> seen(count, 0);
        for (int i = 0; i < 400; ++i) {
            const int next = Roulette::NextIndex(previous, count);
            ASSERT_GE(next, 0);
            ASSERT_LT(next, count);
            ASSERT_NE(next, previous);
            ++seen[next];
            previous = next;
        }
        for (int s : seen) EXPECT_GT(s, 0);
    }
    EXPECT_EQ(Roulette::NextIndex(-1, 1), 0);
    EXPECT_EQ(Roulette::NextIndex(0, 1), 0);
    EXPECT_EQ(Roulette::NextIndex(-1, 0), -1);
}

// The arguments are angle, speed in degrees per second and seconds: 350 + 90 * 0.5 = 395 wraps to
// 35, and 10 - 45 = -35 wraps to 325. The loop adds 1.5 degrees 100000 times, over 400 turns, and
// the angle must stay at or above 0 and below 360.
TEST(PreviewTurnTest, AngleWrapsWithinOneTurn) {
    EXPECT_FLOAT_EQ(Kestrun::Shop::UI::TurnedAngle(180.f, 90.f, 1.f), 270.f);
    EXPECT_FLOAT_EQ(Kestrun::Shop::UI::TurnedAngle(350.f, 90.f, 0.5f), 35.f);
    EXPECT_FLOAT_EQ(Kestrun::Shop::UI::TurnedAngle(10.f, -90.f, 0.5f), 325.f);
    float a = 180.f;
    for (int i = 0; i < 100000; ++i) a = Kestrun::Shop::UI::TurnedAngle(a, 90.f, 1.f / 60.f);
    EXPECT_GE(a, 0.f);
    EXPECT_LT(a, 360.f);
}

struct RewardCase {
    const char* name;
    const char* configured;  // nullptr: no row
    EShopMainCategory category;
    int reward;
};

// The tables are static and outlive a test, so they are cleared here to keep one case's reward row
// out of the next test.
class AdsRewardTest : public testing::TestWithParam<RewardCase> {
  protected:
    void TearDown() override { Quillnest::Statics::DataBase::Reset(); }
};

TEST_P(AdsRewardTest, RewardIsTheConfiguredCoinsOr500) {
    const RewardCase& c = GetParam();
    Quillnest::Statics::DataBase::Reset();
    std::string rows = R"([{"key": "string"})";
    // A null value leaves the row out, so Missing tests an absent key while Zero tests a row that
    // is there but unusable.
    if (c.configured)
        rows += std::string(R"(, {"key": "SHOP_SKIN_ADS_REWARDCOIN", "value": ")") + c.configured + "\"}";
    rows += "]";
    Quillnest::Statics::DataBase::Parse<Quillnest::Statics::RemoteConfig>(rows);
    EXPECT_EQ(Kestrun::Shop::UI::AdsRewardCoin(c.category), c.reward);
}

// Zero, negative and unreadable values all fall back to 500. UnknownCategory keeps a valid 700 in
// the skin row and still expects 500, so the row must not leak to other categories.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRewardTest,
    testing::Values(RewardCase{"Configured", "700", EShopMainCategory::Skin, 700},
                    RewardCase{"Missing", nullptr, EShopMainCategory::Skin, 500},
                    RewardCase{"Zero", "0", EShopMainCategory::Skin, 500},
                    RewardCase{"Negative", "-50", EShopMainCategory::Skin, 500},
                    RewardCase{"Garbage", "lots", EShopMainCategory::Skin, 500},
                    RewardCase{"UnknownCategory", "700", EShopMainCategory::Unknown, 500}),
    [](const testing::TestParamInfo<RewardCase>& i) { return std::string(i.param.name); });

}  // namespace
