// The character's two deaths. A defeat (the level reaches 0 once the end game
// began) throws the body as a ragdoll in a short slow motion and then ends the
// run; a fall off the track drops the ragdoll, shows the fall emote and starts
// the stage again after a few seconds. Either runs once per life.
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/haptics/HapticPattern.h"
#include "presentation/CharacterSkin.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/Player.h"

namespace Kestrun {

bool Player::Die() {
    if (_dieType != E_DieType::NONE) return false;
    if (!Unit::Die()) return false;
    DieProc(E_DieType::DIE_ENDLEVEL);
    return true;
}

void Player::Die_Fall() {
    if (_dieType != E_DieType::NONE) return;
    Unit::Die(true);
    DieProc(E_DieType::DIE_FALL);
}

void Player::DieProc(E_DieType _type) {
    if (_dieType != E_DieType::NONE || _type == E_DieType::NONE) return;
    _dieType = _type;
    _phase = E_PlayerPhase::DEAD;
    BattleManager* bm = BattleManager::Find();
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    Common::CharacterSkin* skin = _skin.Get();
    if (skin) {
        skin->EnableRagdoll(true);
        if (bm && bm->deadMat) skin->SetMaterialToAllRenderers(bm->deadMat);
    }
    const glm::vec3 at = transform()->position();
    if (_type == E_DieType::DIE_FALL) {
        if (bm) bm->PlaySfx(bm->deadSFX_Fall, 1.f, 1.f);
        if (skin) skin->AddForceToRagdoll({0.f, -200.f, 50.f});
        VisibleCanvas(false);
        if (bm) {
            if (engine::Animator* cam = bm->camAni.Get(); cam && cam->HasState(0, "Die_Fall"))
                cam->Play("Die_Fall", 0, 0.f);
            if (engine::GameObject* emo = bm->TakeEffect("FX_FallEmo"))
                emo->transform()->SetPosition(at + glm::vec3(0.f, 4.5f, -1.f));
        }
        Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::Failure));
        StartCoroutine(RestartAfterFall_Proc());
        return;
    }
    if (skin) skin->AddForceToRagdoll({30.f, 300.f, 110.f});
    if (bm) {
        bm->PlaySfx(bm->deadSFX, 0.2f, 1.f);
        if (engine::GameObject* hit = bm->TakeEffect("FX_hit_10"))
            hit->transform()->SetPosition(at + glm::vec3(0.f, 2.f, 1.3f));
    }
    Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::HeavyImpact));
    StartCoroutine(DefeatSlowFall_Proc());
}

void Player::OnDestroy() {
    if (!defeatSlowRunning_) return;
    defeatSlowRunning_ = false;
    engine::Time::SetTimeScale(1.f);
}

engine::Routine Player::DefeatSlowFall_Proc() {
    defeatSlowRunning_ = true;
    engine::Time::SetTimeScale(kDefeatTimeScale);
    co_await engine::WaitForSeconds{kDefeatSlowSeconds};
    // The result screens never run slowed.
    defeatSlowRunning_ = false;
    engine::Time::SetTimeScale(1.f);
    if (BattleManager* bm = BattleManager::Find()) bm->SwitchPhase(E_GamePhase::DEAD);
}

engine::Routine Player::RestartAfterFall_Proc() {
    co_await engine::WaitForSeconds{kFallRestartSeconds};
    if (BattleManager* bm = BattleManager::Find()) bm->RestartBattle(false);
}

}  // namespace Kestrun
