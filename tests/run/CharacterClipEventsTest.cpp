// The shipped character controller's events: each fires at its place in its
// clip and reaches the catcher, the finishing blow on the boss slows the clock
// round the hit, kills the boss and finishes the stage, and a clip cut off
// before it gives the clock or the pace back leaves neither changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "presentation/CharacterSkin.h"
#include "run/CharacterTablesFixture.h"
#include "run/TimeManager.h"

namespace {

using Kestrun::E_GamePhase;

// Notes the events the skin's animator hands out, with the clip time they came at.
class EventNotes : public engine::Component {
  public:
    struct Note {
        std::string name;
        float seconds;
    };
    std::vector<Note> notes;
    float clock = 0.f;
    void OnAnimationEvent(const engine::AnimationEvent& e) override { notes.push_back({e.name, clock}); }
};

class CharacterClipEventsTest : public stage_test::CharacterTablesTest {
  protected:
    void SetUp() override {
        CharacterTablesTest::SetUp();
        BuildStage();
        Step();
        ASSERT_NE(player->Skin(), nullptr);
        animator = player->Skin()->Animator();
        ASSERT_NE(animator, nullptr);
    }
    // Steps frames until `done` holds, at most `limit`; false when it never did.
    template <class F>
    bool StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::Animator* animator = nullptr;
};

struct ClipEventCase {
    const char* name;
    const char* state;
    int layer;
    // The events in the order they come, with their clip times in seconds.
    std::vector<EventNotes::Note> expected;
};

class ClipEventTimesTest : public CharacterClipEventsTest,
                           public ::testing::WithParamInterface<ClipEventCase> {};

TEST_P(ClipEventTimesTest, EachEventFiresOnceAtItsClipTime) {
    const ClipEventCase& c = GetParam();
    ASSERT_TRUE(animator->HasState(c.layer, c.state)) << c.state;
    auto* notes = animator->gameObject()->AddComponent<EventNotes>();
    animator->Play(c.state, c.layer, 0.f);
    // Driven by hand in small steps past the clip's end. The clock counts clip
    // time: a slow motion the clip starts slows its own playback too.
    constexpr float kStep = 0.01f;
    for (int i = 0; i < 400; ++i) {
        notes->clock += kStep * animator->speed;
        animator->Advance(kStep);
    }
    ASSERT_EQ(notes->notes.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(notes->notes[i].name, c.expected[i].name) << i;
        EXPECT_NEAR(notes->notes[i].seconds, c.expected[i].seconds, 0.011f) << c.expected[i].name;
    }
    EXPECT_EQ(CountLogged("알 수 없는 애니메이션 이벤트"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ClipEventTimesTest,
    ::testing::Values(ClipEventCase{"StrikeJump", "Jump_Ilsum", 0, {{"Create_IlsumBullet", 0.32f}}},
                      ClipEventCase{"StrikeAction", "Action_Ilsum", 0, {{"Create_IlsumBullet", 0.32f}}},
                      ClipEventCase{"FinishingBlow",
                                    "EndGame_Finish",
                                    0,
                                    {{"OverridePlayerMoveSpeed", 0.04f},
                                     {"StartSlowMotion_WithCamAniSlow", 0.7f},
                                     {"BossKillEvent", 0.9f},
                                     {"EndSlowMotion", 1.0f},
                                     {"OverridePlayerMoveSpeed", 1.4f},
                                     {"FinishGame", 1.9f}}},
                      ClipEventCase{"Roll", "Jump_Roll", 0, {}},
                      ClipEventCase{"RailLanding", "GrindRail_Enter", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterClipEventsTest, TheFinishingBlowSlowsTheClockRoundTheHitKillsTheBossAndFinishes) {
    StartRunning();
    Step();
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    Step();
    bm->SwitchPhase(E_GamePhase::ENDGAME_CLIMAX);
    ASSERT_TRUE(animator->IsInState(0, "EndGame_Finish"));
    ASSERT_TRUE(StepUntil([&] { return bm->playerSpeedOverride() != 0.f; }, 3));
    EXPECT_FLOAT_EQ(bm->playerSpeedOverride(), 4.f);
    EXPECT_FALSE(bm->isBossDefeated);
    ASSERT_TRUE(StepUntil([&] { return Kestrun::TimeManager::timeScale() < 1.f; }));
    EXPECT_NEAR(Kestrun::TimeManager::timeScale(), 0.3f, 1e-4f);
    EXPECT_FALSE(bm->isBossDefeated);  // the hit comes in the slow part
    ASSERT_TRUE(StepUntil([&] { return bm->isBossDefeated; }));
    EXPECT_LT(Kestrun::TimeManager::timeScale(), 1.f);
    ASSERT_TRUE(StepUntil([&] { return Kestrun::TimeManager::timeScale() == 1.f; }));
    ASSERT_TRUE(StepUntil([&] { return bm->playerSpeedOverride() == 0.f; }));
    EXPECT_EQ(bm->phase, E_GamePhase::ENDGAME_CLIMAX);
    ASSERT_TRUE(StepUntil([&] { return bm->phase == E_GamePhase::ENDGAME_FINISH; }));
}

struct CutOffCase {
    const char* name;
    void (*cut)(engine::Animator&);
};

class ClipCutOffTest : public CharacterClipEventsTest, public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(ClipCutOffTest, ABlowCutOffInItsSlowPartGivesTheClockAndThePaceBack) {
    StartRunning();
    Step();
    animator->Play("EndGame_Finish", 0, 0.f);
    ASSERT_TRUE(StepUntil([&] { return Kestrun::TimeManager::timeScale() < 1.f; }));
    ASSERT_FLOAT_EQ(bm->playerSpeedOverride(), 4.f);
    GetParam().cut(*animator);
    Step(2);
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(bm->playerSpeedOverride(), 0.f);
    Step(200);  // nothing of the blow comes back
    EXPECT_FLOAT_EQ(Kestrun::TimeManager::timeScale(), 1.f);
    EXPECT_FALSE(bm->isBossDefeated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipCutOffTest,
    ::testing::Values(CutOffCase{"AnotherMovePlays",
                                 [](engine::Animator& a) { a.Play("Jump_Roll", 0, 0.f); }},
                      CutOffCase{"AnimatorSwitchedOff", [](engine::Animator& a) { a.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
