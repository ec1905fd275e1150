/*
 * Matches each animation event by name and turns it into a call on the time manager, the battle
 * manager or the player. An event first updates the record of which animator state opened a slow
 * motion or speed override, then runs its action. Update checks those records against the animator
 * and undoes an effect whose state is no longer playing. A call that finds no manager or player is
 * skipped.
 */
#include "run/Player_AnimEventCatcher.h"

#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/animation/Animator.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/TimeManager.h"

ENGINE_REGISTER_TYPE(Kestrun::Player_AnimEventCatcher, "Kestrun::Player_AnimEventCatcher") {}

namespace Kestrun {
namespace {

// Slow motion from an event lasts until an event ends it.
constexpr float kUntilEnded = 999.f;

void SetCamAniSpeed(float speed) {
    BattleManager* bm = BattleManager::Find();
    if (engine::Animator* cam = bm ? bm->camAni.Get() : nullptr) cam->speed = speed;
}

}  // namespace

void Player_AnimEventCatcher::OnAnimationEvent(const engine::AnimationEvent& event) {
    // A missing parameter reads as 0, and a speed of 0 closes the override. The slow motion
    // branches don't use this value: they fall back to kDefaultSlowMotionMult (0.3).
    const float value = event.floatParameter.value_or(0.f);
    // Only an event raised by a playing state is given back when the state is
    // cut off; one raised by hand lasts until ended.
    const std::optional<OpenedBy> by = event.stateName.empty()
                                           ? std::nullopt
                                           : std::optional<OpenedBy>(OpenedBy{event.layer, event.stateName});
    // A newer opening event replaces the record, so the end of the older state no longer ends the
    // effect. An event without a state name clears the record, which leaves nothing for Update to
    // watch.
    if (event.name == "StartSlowMotion" || event.name == "StartSlowMotion_WithCamAniSlow")
        slowMotionBy_ = by;
    else if (event.name == "EndSlowMotion")
        slowMotionBy_.reset();
    else if (event.name == "OverridePlayerMoveSpeed")
        speedOverrideBy_ = value != 0.f ? by : std::nullopt;
    if (event.name == "BossKillEvent")
        BossKillEvent();
    else if (event.name == "StartSlowMotion")
        StartSlowMotion(event.floatParameter.value_or(TimeManager::kDefaultSlowMotionMult));
    else if (event.name == "StartSlowMotion_WithCamAniSlow")
        StartSlowMotion_WithCamAniSlow(event.floatParameter.value_or(TimeManager::kDefaultSlowMotionMult));
    else if (event.name == "EndSlowMotion")
        EndSlowMotion();
    else if (event.name == "FinishGame")
        FinishGame();
    else if (event.name == "OverridePlayerMoveSpeed")
        OverridePlayerMoveSpeed(value);
    else if (event.name == "Create_IlsumBullet")
        Create_IlsumBullet();
    else
        engine::Log::Warning("[Player_AnimEventCatcher] 알 수 없는 애니메이션 이벤트입니다. name: " +
                             event.name);
}

// A missing or disabled animator counts as not playing, so the effect is given back in those cases
// too.
bool Player_AnimEventCatcher::StillPlaying(const OpenedBy& by) const {
    const auto* animator = gameObject()->GetComponent<engine::Animator>();
    return animator && animator->isActiveAndEnabled() && animator->IsInState(by.layer, by.state);
}

void Player_AnimEventCatcher::Update() {
    // EndSlowMotion does not touch the record, so it is cleared here; otherwise the slow motion
    // would be ended again on each later frame.
    if (slowMotionBy_ && !StillPlaying(*slowMotionBy_)) {
        slowMotionBy_.reset();
        EndSlowMotion();
    }
    if (speedOverrideBy_ && !StillPlaying(*speedOverrideBy_)) {
        speedOverrideBy_.reset();
        OverridePlayerMoveSpeed(0.f);
    }
}

void Player_AnimEventCatcher::BossKillEvent() {
    if (BattleManager* bm = BattleManager::Find()) bm->KillStageBoss();
}

void Player_AnimEventCatcher::StartSlowMotion(float timeScaleMult) {
    if (TimeManager* tm = TimeManager::Shared()) tm->SlowMotion(kUntilEnded, timeScaleMult);
}

void Player_AnimEventCatcher::StartSlowMotion_WithCamAniSlow(float timeScaleMult) {
    StartSlowMotion(timeScaleMult);
    SetCamAniSpeed(timeScaleMult);
}

// The camera animator goes back to speed 1 whichever of the two start events opened the slow
// motion.
void Player_AnimEventCatcher::EndSlowMotion() {
    if (TimeManager* tm = TimeManager::Shared()) tm->EndSlowMotion();
    SetCamAniSpeed(1.f);
}

void Player_AnimEventCatcher::FinishGame() {
    BattleManager* bm = BattleManager::Find();
    // The finish is reached only from ENDGAME_CLIMAX; an event that arrives in another phase is
    // ignored.
    if (bm && bm->phase == E_GamePhase::ENDGAME_CLIMAX) bm->SwitchPhase(E_GamePhase::ENDGAME_FINISH);
}

void Player_AnimEventCatcher::OverridePlayerMoveSpeed(float _speed) {
    if (BattleManager* bm = BattleManager::Find()) bm->SetPlayerMoveSpeed(_speed);
}

void Player_AnimEventCatcher::Create_IlsumBullet() {
    BattleManager* bm = BattleManager::Find();
    if (Player* p = bm ? bm->player.Get() : nullptr) p->DoSkill_Ilsum();
}

}  // namespace Kestrun
