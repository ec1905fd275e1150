// The moves the track throws the character into: the jump and the
// flash-strike jump from a pad, the ride along a side wall with its way back
// to the track, the ride along a grind rail with its hop off, and the hand-over
// to physics for a fall. Every routine is stepped once a frame by the game
// clock, so slow and stop motion hold them too. A new move first cuts off the
// one in progress: two moves never pull the body at once.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "encounters/E_DIR.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "kit/spline/SplinePath.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/TimeManager.h"
#include "run/tesvinExtension.h"

namespace Kestrun {
namespace {

float MoveMaxX() {
    BattleManager* bm = BattleManager::Find();
    // Without a manager, the default value of a fresh config stands in for the track's half width.
    return bm ? bm->config().Player_MoveMaxX : SO_StageConfigData{}.Player_MoveMaxX;
}

void PlayCameraState(const char* state) {
    BattleManager* bm = BattleManager::Find();
    engine::Animator* cam = bm ? bm->camAni.Get() : nullptr;
    if (cam && cam->HasState(0, state)) cam->Play(state, 0, 0.f);
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

}  // namespace

void Player::PlayMoveState(const char* state, int layer) {
    engine::Animator* a = animator.Get();
    if (a && a->HasState(layer, state)) a->Play(state, layer, 0.f);
}

void Player::SetMoveAnimSpeed(float rate) {
    // The time scale is multiplied in at the moment of the call: rate 2 at half time gives speed
    // 1.
    if (engine::Animator* a = animator.Get()) a->speed = rate * TimeManager::timeScale();
}

void Player::SetCanvasLocalX(float x) {
    if (engine::GameObject* c = playerCanvas.Get()) tesvinExtension::SetLocalX(c->transform(), x);
}

Quillnest::Util::SplinePath* Player::CurSplineObj() const {
    return _curSplineObj.Get();
}

// A stopped routine never reaches its own clean-up, so everything a move may have changed is put
// back here: effects, height, tilt, canvas and animation speed. The routines are stopped first so
// that none writes after the reset. _phase is left alone; the move that follows sets it.
void Player::ResetJump() {
    if (curJumpRoutine.IsRunning()) StopCoroutine(curJumpRoutine);
    curJumpRoutine = {};
    if (curRideRoutine_.IsRunning()) {
        // A ride cut short lets go of its rail, so the next rail is taken.
        StopCoroutine(curRideRoutine_);
        _curSplineObj = nullptr;
        SetActive(_grindFX, false);
    }
    curRideRoutine_ = {};
    SetActive(jumpFX, false);
    tesvinExtension::SetLocalY(transform(), 0.f);
    jumpTimer = 0.f;
    isJumping = false;
    SetMoveAnimSpeed(1.f);
    if (engine::Transform* s = skinRoot.Get()) s->SetEulerAngles({0.f, 0.f, 0.f});
    SetCanvasLocalX(0.f);
    PlayMoveState("Run", 0);
}

bool Player::Jump() {
    ResetJump();
    _phase = E_PlayerPhase::JUMPPING;
    curJumpRoutine = StartCoroutine(Jump_Proc());
    return true;
}

bool Player::Jump_Ilsum() {
    ResetJump();
    _phase = E_PlayerPhase::JUMPPING_ILSUM;
    if (BattleManager* bm = BattleManager::Find()) bm->PlaySfx(bm->sfx_skill, 1.f, 1.f);
    curJumpRoutine = StartCoroutine(Jump_Ilsum_Proc());
    return true;
}

void Player::EnterWallRideMode(E_DIR dir) {
    ResetJump();
    // Wall and rail rides live in curRideRoutine_, while jumps and the ways back to the track use
    // curJumpRoutine. ResetJump clears both.
    curRideRoutine_ = StartCoroutine(EnterWallRide_Proc(dir));
}

void Player::ExitWallRideMode() {
    // Only a ride that has finished its entry gets the roll back to the track. The body is taken
    // back from physics in every case, which also undoes StartFall.
    if (_phase == E_PlayerPhase::WALL_RIDING_L_ING || _phase == E_PlayerPhase::WALL_RIDING_R_ING) {
        if (curJumpRoutine.IsRunning()) StopCoroutine(curJumpRoutine);
        curJumpRoutine = StartCoroutine(ExitWallRide_Proc());
    }
    if (engine::Rigidbody* r = rigid.Get()) {
        r->useGravity = false;
        r->isKinematic = true;
        r->velocity = glm::vec3(0.f);
    }
}

void Player::StartFall() {
    if (engine::Rigidbody* r = rigid.Get()) {
        r->useGravity = true;
        r->isKinematic = false;
    }
}

void Player::EnterGrindRailMode(Quillnest::Util::SplinePath* _splineObj) {
    // Checked before ResetJump, which would let go of the current rail: touching another rail, or
    // the same one again, must not restart the ride.
    if (_curSplineObj.Get() || !_splineObj) return;
    ResetJump();
    curRideRoutine_ = StartCoroutine(GrindRail_Proc(_splineObj));
}

engine::Routine Player::Jump_Proc() {
    isJumping = true;
    jumpTimer = 0.f;
    PlayMoveState("Jump", 0);
    SetActive(jumpFX, true);
    while (jumpTimer < jumpDuration) {
        if (isDead()) break;
        // Half a sine wave: with a height of 4, the body is at about 2.8 after a quarter of the
        // time, at 4 halfway and back near 0 at the end.
        tesvinExtension::SetLocalY(transform(),
                                   std::sin(glm::pi<float>() * jumpTimer / jumpDuration) * jumpHeight);
        jumpTimer += TimeManager::deltaTime();
        MoveZ(0.2f);
        co_await engine::NextFrame{};
    }
    SetActive(jumpFX, false);
    isJumping = false;
    // Cleared ahead of the death check so that both ways out leave the slot empty.
    curJumpRoutine = {};
    if (isDead()) co_return;  // a death mid-air keeps its own phase and body
    _phase = E_PlayerPhase::RUNNING;
    // The last step of the loop falls short of the full duration, so the height is set to exactly
    // 0 here.
    tesvinExtension::SetLocalY(transform(), 0.f);
    PlayMoveState("Run", 0);
}

engine::Routine Player::Jump_Ilsum_Proc() {
    isJumping = true;
    if (engine::GameObject* fx = skillActivatedFX.Get()) {
        // Switching it off and on restarts an effect that is still active from an earlier jump.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    jumpTimer = 0.f;
    PlayMoveState("Jump_Ilsum", 0);
    while (jumpTimer < jumpDuration_Ilsum) {
        if (isDead()) break;
        tesvinExtension::SetLocalY(
            transform(), std::sin(glm::pi<float>() * jumpTimer / jumpDuration_Ilsum) * jumpHeight_Ilsum);
        jumpTimer += TimeManager::deltaTime();
        MoveZ(0.2f);
        // The pull grows with the progress of the jump. Together the two arguments come to 0.2 at
        // the start, 0 at 40 percent of the jump and about -0.3 at its end.
        MoveZ(-0.5f * jumpTimer / jumpDuration_Ilsum);
        co_await engine::NextFrame{};
    }
    isJumping = false;
    curJumpRoutine = {};
    if (isDead()) co_return;
    _phase = E_PlayerPhase::RUNNING;
    PlayMoveState("Run", 0);
    tesvinExtension::SetLocalY(transform(), 0.f);
}

engine::Routine Player::EnterWallRide_Proc(E_DIR dir) {
    const float M = MoveMaxX();
    const glm::vec3 start = transform()->localPosition();
    glm::vec2 target(0.f, 0.f);
    float tilt = 0.f;
    float canvasX = 1.f;
    // For a direction that is neither left nor right the phase stays as it was, and the body
    // slides to the centre with no tilt.
    E_PlayerPhase riding = _phase;
    if (dir == E_DIR::LEFT) {
        _phase = E_PlayerPhase::WALL_RIDING_L_ENTER;
        riding = E_PlayerPhase::WALL_RIDING_L_ING;
        // The ride line lies outside the steering range: with M at 3 and an outset of 1, the
        // targets are -4 on the left and 4 on the right.
        target = {-(M + kWallRideOutset), wallRidingCenterY};
        tilt = -wallRidingAngle;
        PlayCameraState("WallRide_Enter_L");
    } else if (dir == E_DIR::RIGHT) {
        _phase = E_PlayerPhase::WALL_RIDING_R_ENTER;
        riding = E_PlayerPhase::WALL_RIDING_R_ING;
        target = {M + kWallRideOutset, wallRidingCenterY};
        tilt = wallRidingAngle;
        canvasX = -1.f;
        PlayCameraState("WallRide_Enter_R");
    }
    engine::Transform* skin = skinRoot.Get();
    float t = 0.f;
    while (t < enterDuration) {
        if (isDead()) {
            curRideRoutine_ = {};
            co_return;
        }
        const float f = t / enterDuration;
        // The position is read afresh each frame and only x and y are replaced, so forward
        // movement along z made meanwhile is kept.
        glm::vec3 p = transform()->localPosition();
        p.x = start.x + (target.x - start.x) * f;
        p.y = start.y + (target.y - start.y) * f;
        transform()->SetLocalPosition(p);
        if (skin) skin->SetEulerAngles({0.f, 0.f, tilt * f});
        SetCanvasLocalX(canvasX * f);
        t += TimeManager::deltaTime();
        co_await engine::NextFrame{};
    }
    curRideRoutine_ = {};
    if (isDead()) co_return;
    // The loop ends before f is sure to have reached 1, so the exact target, tilt and canvas
    // offset are set once more.
    glm::vec3 p = transform()->localPosition();
    p.x = target.x;
    p.y = target.y;
    transform()->SetLocalPosition(p);
    if (skin) skin->SetEulerAngles({0.f, 0.f, tilt});
    SetCanvasLocalX(canvasX);
    // The riding phase begins only now; ExitWallRideMode depends on it to tell a settled ride from
    // one still entering.
    _phase = riding;
}

engine::Routine Player::ExitWallRide_Proc() {
    const float startY = transform()->localPosition().y;
    float startCanvasX = 0.f;
    if (engine::GameObject* c = playerCanvas.Get()) startCanvasX = c->transform()->localPosition().x;
    if (_phase == E_PlayerPhase::WALL_RIDING_L_ING) {
        _phase = E_PlayerPhase::WALL_RIDING_L_EXIT;
        PlayCameraState("WallRide_Exit_L");
    } else if (_phase == E_PlayerPhase::WALL_RIDING_R_ING) {
        _phase = E_PlayerPhase::WALL_RIDING_R_EXIT;
        PlayCameraState("WallRide_Exit_R");
    }
    PlayMoveState("Jump_Roll", 0);
    // Fits a clip of one second to the move: an exit of 0.5 seconds plays it at double speed.
    SetMoveAnimSpeed(1.f / exitDuration);
    if (engine::Transform* s = skinRoot.Get()) s->SetEulerAngles({0.f, 0.f, 0.f});
    float t = 0.f;
    while (t < exitDuration) {
        if (isDead()) {
            curJumpRoutine = {};
            co_return;
        }
        // Runs from 1 down to 0, so after a quarter of the time three quarters of the height and
        // canvas offset remain. The sideways position is not touched here.
        const float f = 1.f - t / exitDuration;
        tesvinExtension::SetLocalY(transform(), startY * f);
        SetCanvasLocalX(startCanvasX * f);
        t += TimeManager::deltaTime();
        co_await engine::NextFrame{};
    }
    curJumpRoutine = {};
    if (isDead()) co_return;
    tesvinExtension::SetLocalY(transform(), 0.f);
    SetCanvasLocalX(0.f);
    SetMoveAnimSpeed(1.f);
    PlayMoveState("Run", 0);
    _phase = E_PlayerPhase::RUNNING;
}

engine::Routine Player::GrindRail_Proc(Quillnest::Util::SplinePath* rail) {
    _curGrindRailDistance = kGrindStartDistance;
    _curSplineObj = rail;
    _phase = E_PlayerPhase::GRINDRAIL;
    PlayMoveState("GrindRail_Enter", 0);
    SetActive(_grindFX, true);
    // The rail may be destroyed while the routine waits, so it is looked up through the reference
    // each frame; the raw pointer is used only before the first wait.
    const engine::Ref<Quillnest::Util::SplinePath> railRef(rail);
    const float length = rail->Length();
    const glm::vec3 entry = transform()->position();
    while (true) {
        Quillnest::Util::SplinePath* r = railRef.Get();
        // A lost rail, a death and the end of the rail share one clean-up. _curSplineObj must be
        // cleared before the hop starts, because GrindRailExit_Proc takes a set rail as a sign
        // that a new ride has begun.
        if (!r || isDead() || _curGrindRailDistance >= length - kGrindEndMargin) {
            SetActive(_grindFX, false);
            _curSplineObj = nullptr;
            curRideRoutine_ = {};
            if (!isDead()) curJumpRoutine = StartCoroutine(GrindRailExit_Proc());
            co_return;
        }
        // Evaluate is given a fraction of the length: distance 5 on a rail of 20 asks for 0.25.
        const glm::vec3 q = r->Evaluate(_curGrindRailDistance / length).position;
        // Blends from the place of entry onto the rail to avoid a jump: with a blend length of 2,
        // distance 0.5 puts the body a quarter of the way over.
        if (_curGrindRailDistance < _grindEnterLerpLength)
            transform()->SetPosition(
                entry + (q - entry) * std::clamp(_curGrindRailDistance / _grindEnterLerpLength, 0.f, 1.f));
        else
            transform()->SetPosition(q);
        // Progress follows moveSpeed, so a push-back's negative speed carries the body backwards
        // along the rail.
        _curGrindRailDistance += TimeManager::deltaTime() * moveSpeed;
        co_await engine::NextFrame{};
    }
}

engine::Routine Player::GrindRailExit_Proc() {
    _phase = E_PlayerPhase::GRINDRAIL_EXIT;
    PlayMoveState("Jump_Roll", 0);
    SetMoveAnimSpeed(1.f / _grindExitDuration);
    float elapsed = 0.f;
    const float startY = transform()->localPosition().y;
    while (true) {
        if (isDead()) {
            curJumpRoutine = {};
            co_return;
        }
        if (elapsed >= _grindExitDuration || _curSplineObj.Get()) {
            // If a new rail has taken hold, the phase, height and animation belong to that ride
            // and are left alone.
            if (!_curSplineObj.Get()) {
                tesvinExtension::SetLocalY(transform(), 0.f);
                SetMoveAnimSpeed(1.f);
                PlayMoveState("Run", 0);
                _phase = E_PlayerPhase::RUNNING;
            }
            curJumpRoutine = {};
            co_return;
        }
        MoveZ(0.9f);
        // Sinks evenly from the height at which the rail was left: from 4, the body is at 2
        // halfway through.
        tesvinExtension::SetLocalY(transform(), startY + (0.f - startY) * elapsed / _grindExitDuration);
        elapsed += TimeManager::deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace Kestrun
