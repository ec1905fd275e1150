// The traversal moves on the game clock: the jump and the flash-strike jump,
// the wall ride on and off, the grind rail with its hop off, the fall handed
// to physics, one move at a time, and move animations that keep pace with
// the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "encounters/E_DIR.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "kit/spline/SplinePath.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

using Kestrun::E_DIR;
using Kestrun::E_PlayerPhase;
using Quillnest::Util::SplinePath;

// Expected distances are multiples of this speed, which SetUp puts on the player. One frame covers
// 25 / 60, about 0.417, so distance tolerances near 0.5 leave room for roughly one frame of
// travel.
constexpr float kSpeed = 25.f;
constexpr float kFrame = 1.f / 60.f;

// Starting a move already performs its first step at time zero, inside the call itself. The next
// Step therefore places the body at t = 1/60 s, and after n steps the pose is the one for n/60 s.
// The frame counts and blend fractions below rest on this.
class PlayerTraversalTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        // The first frame runs Start on the battle manager, which hands the lobby its play
        // callback. StartRunning asserts on that callback, so this step has to come before it.
        Step();
        StartRunning();
        player->moveSpeed = kSpeed;
        Step();
    }
    glm::vec3 Pos() const { return player->transform()->localPosition(); }
    float CanvasX() const { return player->playerCanvas->transform()->localPosition().x; }
    glm::quat SkinRotation() const { return player->skinRoot->rotation(); }
    // Steps until the phase leaves `phase` (at most `limit` frames); the frames taken.
    int StepWhile(E_PlayerPhase phase, int limit = 600) {
        int frames = 0;
        // The limit turns a phase that never ends into a wrong count instead of an endless loop;
        // 600 frames are ten seconds. A phase that has already passed gives 0.
        while (player->Phase() == phase && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
    SplinePath* MakeRail(std::vector<glm::vec3> points) {
        auto* go = engine::GameObject::Create("Rail");
        auto* rail = go->AddComponent<SplinePath>();
        rail->controlPoints = std::move(points);
        return rail;
    }
    // A body whose controller has the move states but no rail entry.
    engine::Animator* GiveBodyAnimator() {
        // Both texts must be registered before the controller is loaded below. AddText also notes
        // their paths, so TearDown removes them and later tests do not find them.
        AddText("Clips/TraversalTest_Hold", R"({"length": 1, "loop": true, "tracks": []})");
        std::string states;
        // The four states share one looping clip, since the tests look only at state names and
        // playback speed. The comma goes in front of each entry but the first, which keeps the
        // JSON list valid.
        for (const char* s : {"Run", "Jump", "Jump_Ilsum", "Jump_Roll"})
            states += std::string(states.empty() ? "" : ",") + R"({"name": ")" + s +
                      R"(", "clip": "Clips/TraversalTest_Hold", "loop": true})";
        AddText("Animators/TraversalTestBody",
                R"({"layers": [{"name": "Base", "defaultState": "Run", "states": [)" + states + "]}]}");
        auto* a = player->skinRoot->gameObject()->AddComponent<engine::Animator>();
        a->controller = engine::Resources::Load<engine::AnimatorController>("Animators/TraversalTestBody");
        player->animator = a;
        return a;
    }
    static bool SameRotation(const glm::quat& a, const glm::quat& b) {
        // A quaternion and its negative describe the same rotation, hence the absolute value. The
        // dot product is the cosine of half the angle between them, so 0.9999 accepts a difference
        // of about 1.6 degrees.
        return std::abs(glm::dot(a, b)) > 0.9999f;
    }
    static glm::quat Tilt(float degrees) { return engine::QuatFromEuler({0.f, 0.f, degrees}); }
};

TEST_F(PlayerTraversalTest, AJumpPeaksAtSevenHalfwayLandsExactlyAndCoversOnePointTwoRuns) {
    const float z0 = Pos().z;
    ASSERT_TRUE(player->Jump());
    EXPECT_EQ(player->Phase(), E_PlayerPhase::JUMPPING);
    EXPECT_TRUE(player->isJumping);
    EXPECT_TRUE(player->curJumpRoutine.IsRunning());
    float peak = 0.f;
    int frames = 0;
    // The frame cap is twice the expected 60, so a jump that never lands fails the checks below
    // rather than hanging the suite.
    while (player->Phase() == E_PlayerPhase::JUMPPING && frames < 120) {
        Step();
        ++frames;
        // The window is one frame wide and picks the sample around the middle of the jump. The
        // height is placed before the timer advances, so a timer of 30/60 goes with the height for
        // 29/60: 7 * sin(29 * pi / 60), about 6.99.
        if (player->jumpTimer <= 0.5f + kFrame / 2 && player->jumpTimer >= 0.5f - kFrame / 2) {
            EXPECT_NEAR(Pos().y, 7.f * std::sin(3.14159265f * (player->jumpTimer - kFrame)), 1e-3f);
        }
        peak = std::max(peak, Pos().y);
    }
    EXPECT_NEAR(peak, 7.f, 0.01f);
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
    EXPECT_FALSE(player->isJumping);
    EXPECT_FALSE(player->curJumpRoutine.IsRunning());
    // The counted frames are used instead of a fixed 60 because rounding may add or drop one. For
    // 60 frames the body covers 1.2 * 25 * 1 s = 30, and one frame of it is 0.5, inside the
    // tolerance.
    EXPECT_NEAR(Pos().z - z0, 1.2f * kSpeed * frames * kFrame, 0.6f);
}

TEST_F(PlayerTraversalTest, ASecondPadInMidAirSnapsDownAndStartsAFullJump) {
    player->Jump();
    Step(20);
    // After 20 frames the height is 7 * sin(pi / 3), about 6.06, so the body is clearly airborne
    // when the second jump comes.
    ASSERT_GT(Pos().y, 5.f);
    player->Jump();
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
    // The new jump has taken its own first step: height zero is placed, then the timer moves on by
    // one frame. A timer carried over from the first jump would be near 21/60.
    EXPECT_FLOAT_EQ(player->jumpTimer, kFrame);
    Step(40);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::JUMPPING);  // the first jump would have ended here
    // The second jump has used 40 of its 60 frames, which leaves about 20.
    EXPECT_NEAR(StepWhile(E_PlayerPhase::JUMPPING), 20, 1);
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
}

TEST_F(PlayerTraversalTest, AFlashStrikeJumpPeaksAtThreeAndItsForwardPushFades) {
    auto* fx = engine::GameObject::Create("SkillFX");
    // The effect starts hidden so that the check after the jump call proves the call itself showed
    // it.
    fx->SetActive(false);
    player->skillActivatedFX = fx;
    const float z0 = Pos().z;
    ASSERT_TRUE(player->Jump_Ilsum());
    EXPECT_EQ(player->Phase(), E_PlayerPhase::JUMPPING_ILSUM);
    EXPECT_TRUE(fx->activeSelf());
    float peak = 0.f;
    int frames = 0;
    while (player->Phase() == E_PlayerPhase::JUMPPING_ILSUM && frames < 120) {
        Step();
        ++frames;
        peak = std::max(peak, Pos().y);
    }
    EXPECT_NEAR(peak, 3.f, 0.01f);
    // 54 frames make a jump of 0.9 s, shorter than the plain one of 1 s.
    EXPECT_NEAR(frames, 54, 1);
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    // 1.2 of the run at the start falling to 0.7 at the end: 0.95 on average.
    EXPECT_NEAR(Pos().z - z0, 0.95f * kSpeed * frames * kFrame, 0.6f);
}

// One row per side: the phases expected during and after the entry, then the pose it ends in. The
// tilt is in degrees around z, and canvasX is the local x of the player's canvas, which shifts
// opposite to the wall.
struct WallCase {
    const char* name;
    E_DIR dir;
    E_PlayerPhase entering;
    E_PlayerPhase riding;
    float x, y, tilt, canvasX;
};

const WallCase kWallCases[] = {
    {"Right", E_DIR::RIGHT, E_PlayerPhase::WALL_RIDING_R_ENTER, E_PlayerPhase::WALL_RIDING_R_ING, 4.7f, 3.f,
     50.f, -1.f},
    {"Left", E_DIR::LEFT, E_PlayerPhase::WALL_RIDING_L_ENTER, E_PlayerPhase::WALL_RIDING_L_ING, -4.7f, 3.f,
     -50.f, 1.f},
    {"NoSide", E_DIR::UNKNOWN, E_PlayerPhase::RUNNING, E_PlayerPhase::RUNNING, 0.f, 0.f, 0.f, 1.f},
};

// Deriving from both bases gives each case the traversal helpers along with GetParam.
class WallEntryTest : public PlayerTraversalTest, public testing::WithParamInterface<WallCase> {};

TEST_P(WallEntryTest, GetsOntoTheWallInFifteenHundredthsAndRidesThere) {
    const WallCase& c = GetParam();
    // Starting at x = 1 rather than at the centre shows that the blend begins from the body's
    // current place. For the right wall, 4/9 of the way is 1 + 3.7 * 4/9, about 2.64.
    player->transform()->SetLocalPosition({1.f, 0.f, Pos().z});
    player->EnterWallRideMode(c.dir);
    EXPECT_EQ(player->Phase(), c.entering);
    Step(4);  // t = 4/60 s after the first step: 4/9 of the way
    EXPECT_EQ(player->Phase(), c.entering);
    const float f = 4.f / 9.f;
    EXPECT_NEAR(Pos().x, 1.f + (c.x - 1.f) * f, 1e-3f);
    EXPECT_NEAR(Pos().y, c.y * f, 1e-3f);
    EXPECT_TRUE(SameRotation(SkinRotation(), Tilt(c.tilt * f)));
    EXPECT_NEAR(CanvasX(), c.canvasX * f, 1e-3f);
    // Ten steps in total, one more than the nine frames in 0.15 s, so the entry has finished and
    // the exact end pose can be compared.
    Step(6);
    EXPECT_EQ(player->Phase(), c.riding);
    EXPECT_FLOAT_EQ(Pos().x, c.x);
    EXPECT_FLOAT_EQ(Pos().y, c.y);
    EXPECT_TRUE(SameRotation(SkinRotation(), Tilt(c.tilt)));
    EXPECT_FLOAT_EQ(CanvasX(), c.canvasX);
    EXPECT_FALSE(player->IsRideRoutineRunning());
}

INSTANTIATE_TEST_SUITE_P(Sides, WallEntryTest, testing::ValuesIn(kWallCases),
                         [](const testing::TestParamInfo<WallCase>& info) {
                             // The name becomes part of the test's name, where googletest takes
                             // only letters, digits and underscores and wants no duplicates.
                             return std::string(info.param.name);
                         });

TEST_F(PlayerTraversalTest, OnTheWallTheRunIsFasterAndSteeringIsOff) {
    player->EnterWallRideMode(E_DIR::RIGHT);
    Step(10);
    ASSERT_EQ(player->Phase(), E_PlayerPhase::WALL_RIDING_R_ING);
    const float z0 = Pos().z;
    player->SteerTo(100.f);
    Step(60);
    // A full second at 1.3 times the run gives 32.5. The steering call before it asks for a large
    // sideways move, and x must still be exactly the wall's.
    EXPECT_NEAR(Pos().z - z0, 1.3f * kSpeed, 0.1f);
    EXPECT_FLOAT_EQ(Pos().x, 4.7f);
}

// The drift is sideways speed in units per second, signed toward the middle of the track: leaving
// the right wall moves the body to smaller x.
struct ExitCase {
    const char* name;
    E_DIR dir;
    E_PlayerPhase exiting;
    float driftPerSecond;
};

class WallExitTest : public PlayerTraversalTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(WallExitTest, ComesDownInSixTenthsDriftingBackOverTheTrack) {
    const ExitCase& c = GetParam();
    player->EnterWallRideMode(c.dir);
    Step(10);
    const float x0 = Pos().x;
    const float canvas0 = CanvasX();
    player->ExitWallRideMode();
    EXPECT_EQ(player->Phase(), c.exiting);
    EXPECT_TRUE(player->curJumpRoutine.IsRunning());
    // The tilt is dropped in the exit call itself, while height and canvas take the whole exit to
    // come back.
    EXPECT_TRUE(SameRotation(SkinRotation(), Tilt(0.f)));
    // Halfway through 36 frames the height is 3 * 0.5 = 1.5 and the canvas offset is half gone.
    // From the right wall, x is then 4.7 - 7 * 0.3 = 2.6, and about 0.5 at the end.
    Step(18);  // the step at t = 0.3 s
    EXPECT_NEAR(Pos().y, 1.5f, 1e-3f);
    EXPECT_NEAR(CanvasX(), canvas0 * 0.5f, 1e-3f);
    EXPECT_NEAR(Pos().x, x0 + c.driftPerSecond * 18 * kFrame, 0.05f);
    StepWhile(c.exiting);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
    EXPECT_FLOAT_EQ(CanvasX(), 0.f);
    EXPECT_NEAR(Pos().x, x0 + c.driftPerSecond * 0.6f, 0.15f);
    EXPECT_FALSE(player->curJumpRoutine.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WallExitTest,
    testing::Values(ExitCase{"Right", E_DIR::RIGHT, E_PlayerPhase::WALL_RIDING_R_EXIT, -7.f},
                    ExitCase{"Left", E_DIR::LEFT, E_PlayerPhase::WALL_RIDING_L_EXIT, 7.f}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTraversalTest, LeavingAWallWhileRunningOnlyTakesTheBodyBackFromPhysics) {
    // Gravity on and kinematic off mean that physics owns the body. The exit call must reverse
    // both even though no wall is being ridden, and must start no exit move.
    player->StartFall();
    ASSERT_TRUE(player->rigid->useGravity);
    ASSERT_FALSE(player->rigid->isKinematic);
    player->ExitWallRideMode();
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_FALSE(player->curJumpRoutine.IsRunning());
    EXPECT_FALSE(player->rigid->useGravity);
    EXPECT_TRUE(player->rigid->isKinematic);
    const float y = Pos().y;
    Step(30);
    EXPECT_FLOAT_EQ(Pos().y, y);
}

TEST_F(PlayerTraversalTest, AFallHandsTheBodyToPhysicsAndItDrops) {
    player->StartFall();
    Step(30);
    EXPECT_LT(Pos().y, -0.5f);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
}

TEST_F(PlayerTraversalTest, ARailCarriesTheBodyAlongItsCurveThenHopsOff) {
    const float z0 = Pos().z;
    // The points are placed relative to the player's current z, because the run has already
    // carried it forward. The curve bends in x and y so that following it differs from running
    // straight ahead.
    SplinePath* rail = MakeRail({{0, 1, z0 + 1}, {1.5f, 2.5f, z0 + 12}, {-1, 2.f, z0 + 24}, {0, 1, z0 + 32}});
    const float length = rail->Length();
    const glm::vec3 entry = player->transform()->position();
    player->EnterGrindRailMode(rail);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    EXPECT_EQ(player->CurSplineObj(), rail);
    // The ride starts 0.6 along the rail. Evaluate takes a fraction of the length, hence the
    // division.
    const glm::vec3 q0 = rail->Evaluate(0.6f / length).position;
    // The entry call already moves the body 40 percent of the way from where it was to the rail's
    // entry point, so it eases on over a few frames instead of snapping.
    const glm::vec3 blended = entry + (q0 - entry) * 0.4f;
    EXPECT_NEAR(glm::length(player->transform()->position() - blended), 0.f, 1e-3f);
    Step(6);  // past the blend: on the rail itself
    const float step = kSpeed * kFrame;
    // The travelled distance is advanced after the body is placed, so the position on screen
    // belongs to the distance one step earlier.
    const glm::vec3 on = rail->Evaluate((player->CurGrindRailDistance() - step) / length).position;
    EXPECT_NEAR(glm::length(player->transform()->position() - on), 0.f, 1e-3f);
    const int frames = StepWhile(E_PlayerPhase::GRINDRAIL);
    // A ride runs from 0.6 to 2.5 before the end. A rail of length 33.1 would leave 30 to cover,
    // 72 frames at 25 / 60 each, minus the 6 frames already stepped.
    EXPECT_NEAR(frames, (length - 2.5f - 0.6f) / step - 6, 1.5f);
    ASSERT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL_EXIT);
    EXPECT_EQ(player->CurSplineObj(), nullptr);
    EXPECT_TRUE(player->curJumpRoutine.IsRunning());
    const glm::vec3 off = Pos();
    EXPECT_GT(off.y, 0.5f);
    const int exitFrames = StepWhile(E_PlayerPhase::GRINDRAIL_EXIT);
    // The hop off lasts 0.7 s, or 42 frames, and moves forward at 0.9 of the run: 0.9 * 25 * 0.7 =
    // 15.75.
    EXPECT_NEAR(exitFrames, 42, 1);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_FLOAT_EQ(Pos().y, 0.f);
    EXPECT_NEAR(Pos().z - off.z, 0.9f * kSpeed * exitFrames * kFrame, 0.5f);
    EXPECT_FALSE(player->curJumpRoutine.IsRunning());
}

TEST_F(PlayerTraversalTest, ARailShorterThanThreePointOneEndsOnItsFirstStep) {
    const float z0 = Pos().z;
    // The entry point at 0.6 is already past the end point at 3 - 2.5 = 0.5, so the call both
    // starts the ride and ends it.
    player->EnterGrindRailMode(MakeRail({{0, 0, z0}, {0, 0, z0 + 3.f}}));
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL_EXIT);
    EXPECT_EQ(player->CurSplineObj(), nullptr);
}

TEST_F(PlayerTraversalTest, ANewRailDuringTheHopOffKeepsTheNewRide) {
    const float z0 = Pos().z;
    player->EnterGrindRailMode(MakeRail({{0, 0, z0}, {0, 0, z0 + 3.f}}));
    ASSERT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL_EXIT);
    Step(5);
    // 55 long, enough for about 124 frames of riding, so the 50 steps below cannot reach its end.
    SplinePath* next = MakeRail({{0, 1, z0 + 5}, {0, 1, z0 + 60}});
    player->EnterGrindRailMode(next);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    // About 37 frames of the old hop off were left. Were it still running, it would end within
    // these steps and put the phase back to RUNNING.
    Step(50);  // longer than a hop off
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    EXPECT_EQ(player->CurSplineObj(), next);
}

TEST_F(PlayerTraversalTest, ARailIsIgnoredWhileRidingAnotherAndWhenMissing) {
    player->EnterGrindRailMode(nullptr);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    const float z0 = Pos().z;
    SplinePath* first = MakeRail({{0, 1, z0}, {0, 1, z0 + 50}});
    player->EnterGrindRailMode(first);
    Step(10);
    const float travelled = player->CurGrindRailDistance();
    // The second rail lies at x = 3. Neither the current rail nor the distance travelled may
    // change, so a repeated contact does not restart the ride.
    player->EnterGrindRailMode(MakeRail({{3, 1, z0}, {3, 1, z0 + 50}}));
    EXPECT_EQ(player->CurSplineObj(), first);
    EXPECT_FLOAT_EQ(player->CurGrindRailDistance(), travelled);
}

TEST_F(PlayerTraversalTest, AJumpDuringTheWallEntryStopsTheEntry) {
    player->EnterWallRideMode(E_DIR::RIGHT);
    Step(3);
    const float x = Pos().x;
    // Three of the nine entry frames bring x to about 4.7 * 3/9 = 1.57, which shows the entry was
    // truly under way.
    ASSERT_GT(x, 0.5f);
    player->Jump();
    EXPECT_FALSE(player->IsRideRoutineRunning());
    EXPECT_TRUE(SameRotation(SkinRotation(), Tilt(0.f)));
    Step(20);
    // The entry no longer pulls the body toward the wall nor claims the phase.
    EXPECT_EQ(player->Phase(), E_PlayerPhase::JUMPPING);
    EXPECT_FLOAT_EQ(Pos().x, x);
    EXPECT_TRUE(SameRotation(SkinRotation(), Tilt(0.f)));
    EXPECT_EQ(StepWhile(E_PlayerPhase::JUMPPING) > 0, true);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
}

TEST_F(PlayerTraversalTest, AJumpOnARailLetsGoOfItSoTheNextRailIsTaken) {
    const float z0 = Pos().z;
    player->EnterGrindRailMode(MakeRail({{0, 1, z0}, {0, 1, z0 + 80}}));
    Step(10);
    player->Jump();
    // The rail has to be let go here, since a new rail is ignored while another is being ridden.
    EXPECT_EQ(player->CurSplineObj(), nullptr);
    const float z1 = Pos().z;
    Step(30);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::JUMPPING);
    EXPECT_NEAR(Pos().z - z1, 1.2f * kSpeed * 30 * kFrame, 0.6f);  // running again, not riding
    SplinePath* next = MakeRail({{0, 1, Pos().z}, {0, 1, Pos().z + 40}});
    player->EnterGrindRailMode(next);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    EXPECT_EQ(player->CurSplineObj(), next);
}

TEST_F(PlayerTraversalTest, MovesFollowTheGameClockThroughSlowAndStopMotion) {
    Kestrun::TimeManager::Shared()->SlowMotion(10.f);  // half speed in this stage's settings
    player->Jump();
    // One second of game time at half speed takes two seconds of frames.
    EXPECT_NEAR(StepWhile(E_PlayerPhase::JUMPPING), 120, 2);
    player->Jump();
    Step(10);
    const float y = Pos().y;
    Kestrun::TimeManager::Shared()->StopMotion(0.5f);
    Step();  // the step placing the height the clock had already reached
    const float held = Pos().y;
    // The timer was advanced after the last height was placed, so one more small rise is due. At
    // half speed this early in the jump it is about 0.18, within the tolerance.
    EXPECT_NEAR(held, y, 0.25f);
    Step(5);
    EXPECT_FLOAT_EQ(Pos().y, held);
}

TEST_F(PlayerTraversalTest, MoveAnimationsPlayByNameAtTheClocksPace) {
    engine::Animator* body = GiveBodyAnimator();
    Step();
    player->Jump();
    EXPECT_TRUE(body->IsInState(0, "Jump"));
    StepWhile(E_PlayerPhase::JUMPPING);
    EXPECT_TRUE(body->IsInState(0, "Run"));
    Kestrun::TimeManager::Shared()->SlowMotion(30.f);
    player->EnterWallRideMode(E_DIR::LEFT);
    // At half speed the 0.15 s entry needs 18 frames, so 20 steps reach the wall.
    Step(20);
    player->ExitWallRideMode();
    EXPECT_TRUE(body->IsInState(0, "Jump_Roll"));
    // The roll plays at the clock's 0.5 divided by the 0.6 s exit, about 0.83. Once the exit ends,
    // the speed must fall back to the plain clock pace.
    EXPECT_NEAR(body->speed, 0.5f / 0.6f, 1e-4f);
    StepWhile(E_PlayerPhase::WALL_RIDING_L_EXIT);
    EXPECT_NEAR(body->speed, 0.5f, 1e-4f);
    // The body has no rail entry: the ride goes on without a word.
    const size_t errors = logs_.size();
    const float z0 = Pos().z;
    player->EnterGrindRailMode(MakeRail({{0, 1, z0}, {0, 1, z0 + 40}}));
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    EXPECT_EQ(logs_.size(), errors);
}

TEST_F(PlayerTraversalTest, ADeathMidAirKeepsTheDeadPhase) {
    player->Jump();
    Step(10);
    player->Die_Fall();
    ASSERT_EQ(player->Phase(), E_PlayerPhase::DEAD);
    // Longer than the 50 frames the jump had left: a jump still running would land within them and
    // replace DEAD with RUNNING.
    Step(70);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::DEAD);
    EXPECT_FALSE(player->curJumpRoutine.IsRunning());
}

}  // namespace
}  // namespace stage_test
