// The coin counter from its shipped template: one shared listener on the
// profile's coin event, the burst and flight of coin sprites for a gain with
// the number counting up to the exact balance, the immediate paths, the
// spacing of arrival haptics, the frame that fits the number, and several
// counters at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/ObjectApi.h"
#include "meta/MetaUiTestSupport.h"
#include "meta/lobby/CoinHud.h"
#include "meta/lobby/PartialCoin.h"

namespace {

using Kestrun::Lobby::UI::CoinHud;
using Kestrun::Lobby::UI::PartialCoin;
using Quillnest::Core::User;

// Every change of the profile's balance goes through User::SetCoin, whose event reaches the live
// counters through one shared listener. A gain sends sprites flying from the newest visible
// counter and counts its number up as they arrive, while losses, hidden counters and forced
// refreshes set the number inside the call. The tests change the balance, step frames until the
// show has ended, and compare the text, the sprites and the recorded haptics. The starting balance
// is known, so each expected number is this value plus the change.
constexpr int32_t kStartCoins = 500;

class CoinHudTest : public meta_test::MetaUiTest {
  protected:
    // The balance is set before the counter exists, so the counter starts from it and no gain is
    // left to be shown.
    void SetUp() override {
        MetaUiTest::SetUp();
        User::SetCoin(kStartCoins);
        hud_ = MakeHud();
        ASSERT_NE(hud_, nullptr);
    }
    CoinHud* MakeHud() {
        CoinHud* hud = FromTemplate<CoinHud>("UI/CoinHud");
        Step(2);  // its start takes two frames
        return hud;
    }
    std::string CoinText(const CoinHud* hud) const { return hud->GetTMP(CoinHud::TMP::Coin)->text; }

    CoinHud* hud_ = nullptr;
};

TEST_F(CoinHudTest, ShowsTheBalanceAfterItsStart) {
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins));
    EXPECT_EQ(Shown("Coin"), std::to_string(kStartCoins));
    EXPECT_EQ(hud_->ActiveSprites(), 0);
    // The pool size is also the cap on a burst: a gain of 100 uses all 35 sprites, a gain of 3
    // uses three.
    EXPECT_EQ(hud_->m_PartialList.size(), 35u);
}

TEST_F(CoinHudTest, OneListenerHoweverOftenShownAndNoneOnceAllAreGone) {
    EXPECT_EQ(User::OnChangedCoinEvent().Count(), 1u);
    // Each round switches the counter off and on again, which would pile up listeners if every
    // showing added one of its own.
    for (int i = 0; i < 3; ++i) {
        hud_->gameObject()->SetActive(false);
        Step();
        hud_->gameObject()->SetActive(true);
        Step(2);
    }
    CoinHud* second = MakeHud();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(User::OnChangedCoinEvent().Count(), 1u);
    EXPECT_EQ(CoinHud::LiveCounters().size(), 2u);

    engine::Destroy(hud_->gameObject());
    Step();
    EXPECT_TRUE(CoinHud::IsListening());
    // A loss is shown at once, which is why the text can be checked without stepping a frame.
    User::SetCoin(kStartCoins - 10);  // the survivor still follows
    EXPECT_EQ(CoinText(second), std::to_string(kStartCoins - 10));
    engine::Destroy(second->gameObject());
    Step();
    EXPECT_FALSE(CoinHud::IsListening());
    EXPECT_EQ(User::OnChangedCoinEvent().Count(), 0u);
    EXPECT_TRUE(CoinHud::LiveCounters().empty());
}

TEST_F(CoinHudTest, AGainFliesThirtyFiveCoinsAndEndsOnTheExactBalance) {
    User::SetCoin(kStartCoins + 100);
    Step(2);
    EXPECT_EQ(hud_->ActiveSprites(), 35);
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins));  // the count waits for the first arrival
    int last = kStartCoins;
    bool between = false;
    // A result of zero or more means that the condition was met, so the assertion below fails when
    // the show does not end within the limit.
    const int frames = StepUntil(
        [&] {
            const int shown = std::stoi(CoinText(hud_));
            EXPECT_GE(shown, last);  // never counts down
            last = shown;
            // Needs at least one number strictly between 500 and 600, so a counter that jumped
            // straight to the end would fail.
            between |= shown > kStartCoins && shown < kStartCoins + 100;
            return !hud_->IsShowRunning();
        },
        4);
    ASSERT_GE(frames, 0);
    EXPECT_TRUE(between);
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins + 100));
    EXPECT_EQ(hud_->PrevCoin(), kStartCoins + 100);
    EXPECT_EQ(hud_->ActiveSprites(), 0);
    // The flights last from the shortest to the longest of the configured times.
    EXPECT_GE(hud_->AbsorbMinTimeFactor(), hud_->m_AbsorbCoinMinTimeLength);
    EXPECT_LE(hud_->AbsorbMaxTimeFactor(), hud_->m_AbsorbCoinMaxTimeLength);
    EXPECT_LT(hud_->AbsorbMinTimeFactor(), hud_->AbsorbMaxTimeFactor());
    EXPECT_GT(hud_->ArrivalPulses(), 0);
}

TEST_F(CoinHudTest, ASmallGainUsesOneSpritePerCoin) {
    User::SetCoin(kStartCoins + 3);
    Step(2);
    EXPECT_EQ(hud_->ActiveSprites(), 3);
    ASSERT_GE(StepUntil([this] { return !hud_->IsShowRunning(); }, 4), 0);
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins + 3));
}

// One row for each reason to skip the flight: a loss, a forced refresh, and a gain while the
// counter is hidden.
struct ImmediateCase {
    const char* name;
    int32_t change;
    bool immediateRefresh;
    bool visible;
};

class CoinHudImmediateTest : public CoinHudTest, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(CoinHudImmediateTest, ShowsTheNewNumberAtOnceWithOnePulse) {
    const ImmediateCase& c = GetParam();
    // Both settings must be in place before SetCoin, because the counter picks its path while that
    // call runs.
    hud_->UseImmediatelyRefresh(c.immediateRefresh);
    hud_->SetVisible(c.visible);
    User::SetCoin(kStartCoins + c.change);
    // No frame is stepped before these checks, so the number and the icon's pulse must come from
    // the call itself.
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins + c.change));
    EXPECT_FALSE(hud_->IsShowRunning());
    EXPECT_TRUE(hud_->m_IconCoinAnim->isPlaying());
    Step();
    EXPECT_EQ(hud_->ActiveSprites(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, CoinHudImmediateTest,
                         ::testing::Values(ImmediateCase{"Purchase", -200, false, true},
                                           ImmediateCase{"GainWithImmediateRefresh", 100, true, true},
                                           ImmediateCase{"GainWhileHidden", 100, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinHudTest, HiddenKeepsBlockingTouches) {
    hud_->SetVisible(false);
    // Hiding works through the group's alpha and leaves the object active, so the group can go on
    // catching touches.
    EXPECT_FLOAT_EQ(hud_->m_Group->alpha, 0.f);
    EXPECT_TRUE(hud_->m_Group->blocksRaycasts);
    EXPECT_FALSE(Shown("Coin"));
    hud_->SetVisible(true);
    EXPECT_TRUE(Shown("Coin"));
}

TEST_F(CoinHudTest, ArrivalHapticsAreATenthOfASecondApart) {
    // Drops the pulses recorded before the gain, so that the records match the counter's own tally
    // at the end.
    engine::HapticsSystem::Current()->recording()->Clear();
    User::SetCoin(kStartCoins + 100);
    ASSERT_GE(StepUntil([this] { return !hud_->IsShowRunning(); }, 4), 0);
    // A negative time stands for no earlier pulse, so the first one is not measured against
    // anything.
    double last = -1.0;
    int light = 0;
    for (const auto& r : engine::HapticsSystem::Current()->recording()->records()) {
        if (r.pattern != engine::HapticPattern::LightImpact) continue;
        if (last >= 0.0) {
            // The small allowance absorbs rounding in the recorded times.
            EXPECT_GE(r.time - last, CoinHud::HAPTICE_INTERVAL - 1e-3);
        }
        last = r.time;
        ++light;
    }
    EXPECT_EQ(light, hud_->ArrivalHaptics());
    EXPECT_GE(light, 2);
    EXPECT_LT(light, 35);  // 35 arrivals within about a second cannot all vibrate
    EXPECT_LT(hud_->ArrivalPulses(), 35);
}

TEST_F(CoinHudTest, AChangeDuringTheShowStartsOverFromTheNumberOnScreen) {
    User::SetCoin(kStartCoins + 100);
    StepSeconds(0.9);  // counting by now
    User::SetCoin(kStartCoins + 150);
    // The new show takes over whatever number was on screen, between 500 and 600, and counts from
    // there to 650, rather than going back to 500 or jumping to 600.
    EXPECT_GE(hud_->PrevCoin(), kStartCoins);
    EXPECT_LE(hud_->PrevCoin(), kStartCoins + 100);
    ASSERT_GE(StepUntil([this] { return !hud_->IsShowRunning(); }, 4), 0);
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins + 150));
    EXPECT_EQ(hud_->ActiveSprites(), 0);
}

TEST_F(CoinHudTest, TheFrameFitsTheNumberUpToItsLimitThenTheTextShrinks) {
    ASSERT_TRUE(hud_->m_useFrameFactor);
    // Going from 500 to 7 is a loss and would be immediate anyway, but 999999999 is a gain whose
    // flight would hold back the number and with it the width.
    hud_->UseImmediatelyRefresh(true);
    engine::Text* text = hud_->GetTMP(CoinHud::TMP::Coin);
    User::SetCoin(7);
    Step();
    const float narrow = hud_->m_Fram->rect().width;
    // The frame is as wide as the text plus a fixed margin, but no narrower than its minimum.
    EXPECT_FLOAT_EQ(narrow, std::max(hud_->m_FrameMinWidth, text->preferredSize().x + hud_->m_FrameFactor));
    EXPECT_FALSE(text->enableAutoSizing);

    User::SetCoin(999999999);
    Step();
    // Makes sure that the number really is too wide at the full font size; otherwise the limit
    // checked next would prove nothing.
    ASSERT_GT(text->MeasureAt(text->fontSize).x + hud_->m_FrameFactor, hud_->m_FrameMaxWidth);
    EXPECT_FLOAT_EQ(hud_->m_Fram->rect().width, hud_->m_FrameMaxWidth);
    EXPECT_TRUE(text->enableAutoSizing);

    User::SetCoin(12);  // a short number again turns shrinking off
    Step();
    EXPECT_FALSE(text->enableAutoSizing);
    // Two digits and the margin stay below the minimum, so the frame falls back to exactly that
    // width.
    EXPECT_FLOAT_EQ(hud_->m_Fram->rect().width, hud_->m_FrameMinWidth);
}

// Only one counter may play the flight. The older one has to show 600 while the newer is still
// counting, and both end on the same balance.
TEST_F(CoinHudTest, TheNewestCounterShowsTheFlightAndTheOthersChangeAtOnce) {
    CoinHud* newer = MakeHud();
    ASSERT_NE(newer, nullptr);
    User::SetCoin(kStartCoins + 100);
    Step(2);
    EXPECT_EQ(newer->ActiveSprites(), 35);
    EXPECT_EQ(hud_->ActiveSprites(), 0);
    EXPECT_EQ(CoinText(hud_), std::to_string(kStartCoins + 100));
    ASSERT_GE(StepUntil([newer] { return !newer->IsShowRunning(); }, 4), 0);
    EXPECT_EQ(CoinText(newer), std::to_string(kStartCoins + 100));
}

TEST_F(CoinHudTest, TheSpreadCentreTakesAWorldPositionWithoutItsDepth) {
    hud_->SetSpreadCenter_WorldPosition_WithoutZ({300.f, 400.f, 25.f});
    const engine::Transform* centre = hud_->m_SpreadCoinCenter->transform();
    EXPECT_NEAR(centre->position().x, 300.f, 0.01f);
    EXPECT_NEAR(centre->position().y, 400.f, 0.01f);
    // The depth of 25 is dropped: the local z is zero, while x and y follow the world position.
    EXPECT_FLOAT_EQ(centre->localPosition().z, 0.f);
}

// Runs without the engine fixture on a bare object with none of its elements attached. The setters
// must do nothing, so the position still reads zero after being set to 5, 5.
TEST(PartialCoinAlone, WithoutItsElementsReadsZeroAndDoesNothing) {
    PartialCoin coin;
    coin.Initialize();
    coin.SetAdditiveAlpha(0.5f);
    coin.SetAnchoredPosition({5.f, 5.f});
    EXPECT_EQ(coin.AnchoredPosition(), glm::vec2(0.f));
    EXPECT_EQ(coin.LocalScale(), glm::vec3(0.f));
}

TEST_F(CoinHudTest, APartialCoinParksOffScreenWithoutGlow) {
    PartialCoin* coin = hud_->m_PartialList.front().Get();
    // The glow is limited to the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
    coin->SetAdditiveAlpha(3.f);
    EXPECT_FLOAT_EQ(coin->m_AdditiveGroup->alpha, 1.f);
    coin->SetAdditiveAlpha(-1.f);
    EXPECT_FLOAT_EQ(coin->m_AdditiveGroup->alpha, 0.f);
    coin->SetAdditiveAlpha(0.4f);
    // The glow was set to 0.4 just before, so the zero read afterwards can only come from this
    // call.
    coin->Initialize();
    EXPECT_EQ(coin->LocalScale(), glm::vec3(1.f, 1.f, 0.f));
    // An idle sprite is kept far to the side instead of being scaled away, so its x and y scale
    // stay at 1.
    EXPECT_EQ(coin->AnchoredPosition(), glm::vec2(100000.f, 0.f));
    EXPECT_FLOAT_EQ(coin->m_AdditiveGroup->alpha, 0.f);
}

}  // namespace
