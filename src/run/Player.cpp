// The running side of the player: start-up, forward motion, drag and key
// steering, the move to the centre for the end game, the camera depth, victory.
#include "run/Player.h"

#include <algorithm>
#include <cmath>

#include "encounters/SO_StageConfigData.h"
#include "encounters/WaveInfo.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "run/BattleManager.h"
#include "run/TimeManager.h"
#include "run/UI_PlayerAddLevelText.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::Player, "Kestrun::Player") {
    using P = Kestrun::Player;
    type.Base<Kestrun::Unit>()
        .Field("playerCanvas", &P::playerCanvas)
        .Field("levelText", &P::levelText)
        .Field("deadLevelIcon", &P::deadLevelIcon)
        .Field("addLevelText", &P::addLevelText)
        .Field("minusLevelText", &P::minusLevelText)
        .Field("FX_Anchor", &P::FX_Anchor)
        .Field("lvupTextBoingAnim", &P::lvupTextBoingAnim)
        .Field("basicSlashFxs", &P::basicSlashFxs)
        .Field("basicHitFxs", &P::basicHitFxs)
        .Field("finalMovementFXs", &P::finalMovementFXs)
        .Field("jumpFX", &P::jumpFX)
        .Field("skillActivatedFX", &P::skillActivatedFX)
        .Field("_grindFX", &P::_grindFX)
        .Field("skinRoot", &P::skinRoot)
        .Field("modelRootBone", &P::modelRootBone);
}

namespace Kestrun {
namespace {

// True while the stop motion timer is running. Without a time manager it is false, and pointer
// input is handled as normal.
bool StopMotionRunning() {
    if (!TimeManager::HasInstance()) return false;
    TimeManager* tm = TimeManager::Shared();
    return tm && !tm->stopMotionTimer.timeOver;
}

// The stage settings, or default-built ones when there is no battle manager. The fallback is
// static, so the returned reference stays valid and callers need no null check.
const SO_StageConfigData& Config() {
    static const SO_StageConfigData defaults;
    BattleManager* bm = BattleManager::Find();
    return bm ? bm->config() : defaults;
}

}  // namespace

// Phases in which drag and keys may set x. The others, such as the wall ride, the rail and
// victory, fall to the default and refuse steering.
bool Player::IsDraggablePhase() const {
    switch (_phase) {
        case E_PlayerPhase::RUNNING:
        case E_PlayerPhase::JUMPPING:
        case E_PlayerPhase::JUMPPING_ILSUM:
        case E_PlayerPhase::WALL_RIDING_R_EXIT:
        case E_PlayerPhase::WALL_RIDING_L_EXIT:
        case E_PlayerPhase::GRINDRAIL_EXIT:
            return true;
        default:
            return false;
    }
}

bool Player::VisibleCanvas() const {
    engine::GameObject* c = playerCanvas.Get();
    return c && c->activeSelf();
}

void Player::VisibleCanvas(bool visible) {
    if (engine::GameObject* c = playerCanvas.Get()) c->SetActive(visible);
}

// Prefers the assigned bone and falls back to the body's container; the result is still null when
// neither is set.
engine::Transform* Player::ModelRootBoneTransform() const {
    if (engine::Transform* bone = modelRootBone.Get()) return bone;
    return skinRoot.Get();
}

void Player::Start() {
    // The default body is part of the scene; a scene without one still runs
    // (the body-dependent steps below skip what is missing).
    UnitStart();
    objectType = BattleObjectType::PLAYER;
    // The user's skin replaces the stand-in body; without any skin row or
    // template the stand-in stays and the run still starts (logged).
    TryCreateSkin();
    playerDragMoveManager.Init([this](const glm::vec3& p) { OnPress(p); },
                               [this](const glm::vec3& p) { OnMove(p); },
                               [this](const glm::vec3& p) { OnRelease(p); });
    isNotDie = true;
    if (auto* go = jumpFX.Get()) go->SetActive(false);
    if (auto* t = levelText.Get()) t->gameObject()->SetActive(true);
    if (auto* go = deadLevelIcon.Get()) go->SetActive(false);
    if (auto* go = skillActivatedFX.Get()) go->SetActive(false);
    if (auto* s = skinRoot.Get()) s->SetEulerAngles({0.f, 162.f, 0.f});
    if (auto* r = rigid.Get()) r->useGravity = false;
    invincibleTimer.Stop();
    psvSkillTimer.Stop();
    UpdateLevelUI();
}

// Advances timers and forward motion only for a living player in a running phase. The camera step
// at the end needs just the battle manager, so it still follows a dead or waiting player.
void Player::Update() {
    BattleManager* bm = BattleManager::Find();
    const float dt = TimeManager::deltaTime();
    if (isAlive() && bm && bm->IsRunningPhase()) {
        invincibleTimer.ElapsedTime(dt);
        psvSkillTimer.ElapsedTime(dt);
        sfxRestTimer.ElapsedTime(dt);
        sfxRestTimer_Dia.ElapsedTime(dt);
        // An override of 0 means none is set, so the configured run speed applies.
        const float target =
            bm->playerSpeedOverride() != 0.f ? bm->playerSpeedOverride() : Config().Player_RunSpeed;
        // Speed climbs by 1.5 times the target per game second, so a start from rest takes about
        // 0.67 seconds: with target 9 and dt 0.02 each step adds 0.27. A lower target takes effect
        // at once through the min.
        moveSpeed = std::min(target, moveSpeed + target * dt * 1.5f);
        // Forward motion is left out for both rail phases, while a wall ride runs 30 percent
        // faster.
        if (_phase != E_PlayerPhase::GRINDRAIL && _phase != E_PlayerPhase::GRINDRAIL_EXIT) {
            const bool onWall =
                _phase == E_PlayerPhase::WALL_RIDING_R_ING || _phase == E_PlayerPhase::WALL_RIDING_L_ING;
            MoveZ(onWall ? 1.3f : 1.f);
        }
    }
    if (isAlive()) UpdateLevelUI();
    if (!bm) return;
    // Comes after MoveZ so the camera gets this frame's z and does not trail one frame behind.
    if (engine::Transform* cam = bm->cameraContainer.Get()) {
        tesvinExtension::SetZ(cam, transform()->position().z);
        engine::Transform* pivot = bm->endgame_CamFollowY_PlayerPivot.Get();
        if (Config().endGame_CamFollowsPlayerY && bm->phase == E_GamePhase::ENDGAME_CLIMAX && pivot)
            tesvinExtension::SetY(cam, pivot->position().y);
    }
}

void Player::StartRun() {
    _phase = E_PlayerPhase::RUNNING;
    // Start leaves the body turned 162 degrees about y; zero lines it up with its parent for the
    // run.
    if (auto* s = skinRoot.Get()) s->SetEulerAngles({0.f, 0.f, 0.f});
    PlayState("Run", 0);
    VisibleCanvas(true);
}

void Player::PlayState(const char* state, int layer) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->Play(state, layer, 0.f);
}

// Drifts the body sideways off the wall during the exit: towards positive x from the left wall,
// negative x from the right, at 7 units per game second.
void Player::PhaseUpdate() {
    if (_phase == E_PlayerPhase::WALL_RIDING_L_EXIT) MoveX(7.f);
    if (_phase == E_PlayerPhase::WALL_RIDING_R_EXIT) MoveX(-7.f);
}

// The pointer is polled before the keys are read, because the press and release handlers set
// isDragging and a drag takes precedence over the keys.
void Player::UpdateDragMove() {
    playerDragMoveManager.Poll();
    if (!isDragging) SteerByKeys();
}

void Player::MoveZ(float _moveSpeedRate) {
    tesvinExtension::AddZ(transform(), moveSpeed * TimeManager::deltaTime() * _moveSpeedRate);
}

// Unlike MoveZ, the rate here is a plain speed in units per game second, not a multiplier of
// moveSpeed.
void Player::MoveX(float _moveSpeedRate) {
    tesvinExtension::AddX(transform(), TimeManager::deltaTime() * _moveSpeedRate);
}

// Anchors the drag by pairing the pointer's x with the player's x; SteerTo measures every later
// move from that pair. During stop motion no anchor is taken, only the flag is set.
void Player::OnPress(const glm::vec3& p) {
    if (StopMotionRunning()) {
        reanchorAfterStopMotion_ = true;
        return;
    }
    dragStartPosX_Mouse = p.x;
    dragStartPosX_Player = transform()->position().x;
    isDragging = true;
    reanchorAfterStopMotion_ = false;
}

void Player::OnMove(const glm::vec3& p) {
    if (StopMotionRunning()) {
        reanchorAfterStopMotion_ = true;
        return;
    }
    if (reanchorAfterStopMotion_) {
        // The finger went on moving while the game stood still: carry on from
        // where it is now rather than jumping to catch up.
        reanchorAfterStopMotion_ = false;
        dragStartPosX_Mouse = p.x;
        dragStartPosX_Player = transform()->position().x;
        isDragging = true;
        return;
    }
    SteerTo(p.x);
}

void Player::OnRelease(const glm::vec3& p) {
    if (StopMotionRunning()) {
        reanchorAfterStopMotion_ = true;
        return;
    }
    // With the flag still set the anchor predates the stop motion, and steering from it would make
    // the body jump at release.
    if (!reanchorAfterStopMotion_) SteerTo(p.x);
    reanchorAfterStopMotion_ = false;
    isDragging = false;
}

// Places the player by the pointer's offset from the drag anchor rather than by adding steps, so
// repeated calls with the same px give the same x.
void Player::SteerTo(float px) {
    if (!IsDraggablePhase() || isDead()) {
        // Moving the anchor along while steering is refused lets a held drag resume from the
        // current place once a draggable phase returns.
        dragStartPosX_Mouse = px;
        dragStartPosX_Player = transform()->position().x;
        return;
    }
    const int screenWidth = engine::Input::screenWidth();
    if (screenWidth <= 0) return;  // no screen to measure a drag against
    const SO_StageConfigData& cfg = Config();
    // Centre of the lane in use; the limits lie M to either side of it.
    const float c = _isAnotherDimension ? WaveInfo::anotherDimensionPosX : 0.f;
    const float M = cfg.Player_MoveMaxX;
    const float k = cfg.Player_HoriMoveSpeedMultByDrag;
    // With k at 1, a drag across the full screen spans the whole lane of 2M. For example, M 3,
    // width 1000 and a pointer 250 to the right of its anchor move the player 1.5 units.
    float x =
        dragStartPosX_Player + k * 2.f * M * (px - dragStartPosX_Mouse) / static_cast<float>(screenWidth);
    // Re-anchoring at the edge makes a reversed drag respond immediately; otherwise the finger
    // would first have to retrace its overshoot.
    if (x > c + M || x < c - M) {
        x = std::clamp(x, c - M, c + M);
        dragStartPosX_Mouse = px;
        dragStartPosX_Player = x;
    }
    tesvinExtension::SetX(transform(), x);
}

void Player::SteerByKeys() {
    const float axis = engine::Input::GetAxisRaw("Horizontal");
    if (axis == 0.f || !IsDraggablePhase() || isDead()) return;
    const SO_StageConfigData& cfg = Config();
    const float c = _isAnotherDimension ? WaveInfo::anotherDimensionPosX : 0.f;
    const float M = cfg.Player_MoveMaxX;
    // At full axis this is four half-widths per game second, so crossing the lane from edge to
    // edge takes half a second.
    const float step = axis * kKeySteerHalfWidthsPerSecond * M * TimeManager::deltaTime();
    tesvinExtension::SetX(transform(), std::clamp(transform()->position().x + step, c - M, c + M));
}

void Player::MoveToCenterWhile1Sec() {
    if (isMovingToCenter) return;
    // Set before the routine starts so that further calls do nothing until it finishes; two
    // routines would otherwise both write x.
    isMovingToCenter = true;
    StartCoroutine(MoveToCenter_Proc());
}

// Slides local x linearly to 0 over half a second of game time, so slow motion stretches the
// slide. From x 2, it stands at 1 when t is 0.25.
engine::Routine Player::MoveToCenter_Proc() {
    constexpr float kDuration = 0.5f;
    const float startX = transform()->localPosition().x;
    float t = 0.f;
    while (t < kDuration) {
        tesvinExtension::SetLocalX(transform(), startX + (0.f - startX) * t / kDuration);
        t += TimeManager::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop's last write happens just short of the full duration, so the exact centre is set
    // here.
    tesvinExtension::SetLocalX(transform(), 0.f);
    isMovingToCenter = false;
}

// Leaving the draggable phases also ends steering by drag and keys.
void Player::Victory() {
    _phase = E_PlayerPhase::VICTORY;
    PlayState("Victory", 0);
}

}  // namespace Kestrun
