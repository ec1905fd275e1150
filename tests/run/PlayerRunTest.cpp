// The player's running and steering: acceleration toward the run speed, the
// drag that follows the pointer within the lane, keys, stop motions, the move
// to the centre, and the camera rig that follows.
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

class PlayerRunTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        BuildStage();
        Step();
        StartRunning();
        player->moveSpeed = 0.f;
    }
    float X() const { return player->transform()->position().x; }
};

TEST_F(PlayerRunTest, AcceleratesByOneAndAHalfTargetsPerSecondAndDropsToALowerTargetAtOnce) {
    Step();
    EXPECT_NEAR(player->moveSpeed, 25.f * 1.5f / 60.f, 1e-4);
    Step(60);
    EXPECT_FLOAT_EQ(player->moveSpeed, 25.f);
    bm->SetPlayerMoveSpeed(10.f);
    Step();
    EXPECT_FLOAT_EQ(player->moveSpeed, 10.f);
}

TEST_F(PlayerRunTest, RunsForwardByTheGameClockAndTheCameraRigTakesItsDepth) {
    player->moveSpeed = 25.f;
    const float z0 = player->transform()->position().z;
    Step(60);
    EXPECT_NEAR(player->transform()->position().z - z0, 25.f, 0.5f);
    EXPECT_FLOAT_EQ(bm->cameraContainer->position().z, player->transform()->position().z);
}

TEST_F(PlayerRunTest, DragPastTheLaneStopsAtItsEdgeAndMovesTheAnchorThere) {
    input().PressPointer({400, 300});
    Step();
    input().MovePointer({600, 300});  // a quarter of the screen asks for x = 6
    Step();
    EXPECT_FLOAT_EQ(X(), 4.f);
    input().MovePointer({500, 300});  // back an eighth: 4 - 3
    Step();
    EXPECT_FLOAT_EQ(X(), 1.f);
    input().ReleasePointer({500, 300});
    Step();
    EXPECT_FALSE(player->isDragging);
    EXPECT_NEAR(bm->cameraContainer->position().x,
                1.f * Kestrun::BattleManager::Cam_MoveRatePerPlayerMovement, 1e-5);
}

TEST_F(PlayerRunTest, AfterAStopMotionTheDragCarriesOnFromTheFingerWithoutAJump) {
    input().PressPointer({400, 300});
    Step();
    Kestrun::TimeManager::Shared()->StopMotion(0.1f);
    input().MovePointer({700, 300});  // the finger moves on while the game stands still
    Step(3);
    EXPECT_FLOAT_EQ(X(), 0.f);
    Step(10);  // the stop motion is over; the first poll after it re-anchors at 700
    EXPECT_NEAR(X(), 0.f, 1e-4);
    input().MovePointer({710, 300});
    Step();
    // From the new anchor: 24 units per screen width. From the old one (400)
    // the player would have jumped to the lane's edge.
    EXPECT_NEAR(X(), 24.f * 10.f / 800.f, 1e-4);
    input().MovePointer({760, 300});
    Step();
    EXPECT_NEAR(X(), 24.f * 60.f / 800.f, 1e-4);
}

TEST_F(PlayerRunTest, ArrowKeysSteerWithinTheLane) {
    input().PressKey(engine::KeyCode::RightArrow);
    Step(10);
    EXPECT_GT(X(), 0.f);
    Step(120);
    EXPECT_FLOAT_EQ(X(), 4.f);
    input().ReleaseKey(engine::KeyCode::RightArrow);
    input().PressKey(engine::KeyCode::A);
    Step(240);
    EXPECT_FLOAT_EQ(X(), -4.f);
}

TEST_F(PlayerRunTest, WallRideOnlyReanchorsAndTheEndGameCentresInHalfASecondOnce) {
    player->SwitchPhase(Kestrun::E_PlayerPhase::WALL_RIDING_R_ING);
    player->SteerTo(700.f);
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_FLOAT_EQ(player->dragStartPosX_Mouse, 700.f);
    player->SwitchPhase(Kestrun::E_PlayerPhase::RUNNING);
    player->transform()->SetLocalPosition({3.f, 0.f, 0.f});
    bm->SwitchPhase(Kestrun::E_GamePhase::ENDGAME);
    player->MoveToCenterWhile1Sec();  // a second call while one runs does nothing
    EXPECT_FALSE(player->isNotDie);
    Step(15);
    EXPECT_GT(X(), 0.f);
    EXPECT_LT(X(), 3.f);
    Step(20);
    EXPECT_FLOAT_EQ(player->transform()->localPosition().x, 0.f);
    EXPECT_FALSE(player->isMovingToCenter);
}

}  // namespace
}  // namespace stage_test
