/*
 * Turns a touch on the host enemy into a player jump, with a haptic, a sound, the pad's animation
 * and a camera state as feedback. Start has to run the base first, because the base fills hostUnit
 * and the subscription reads it. The touch callback goes through the virtual collisedEvent, so a
 * derived pad changes the move by overriding it and needs no subscription of its own.
 */
#include "encounters/AI_JumpPad.h"

#include "encounters/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/animation/Animator.h"
#include "engine/haptics/HapticPattern.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_JumpPad, "Kestrun::AI_JumpPad") {
    type.Base<Kestrun::BaseEnemyAI>();
}

namespace Kestrun {

void AI_JumpPad::Start() {
    BaseEnemyAI::Start();
    SubscribeToTouch();
}

void AI_JumpPad::SubscribeToTouch() {
    Enemy* e = hostUnit.Get();
    if (!e) return;
    // The callback looks the pad up through a Ref at each touch, so it does nothing once that
    // reference is null.
    engine::Ref<AI_JumpPad> self(this);
    e->collisedEvent.Subscribe(self, [self]() {
        if (AI_JumpPad* me = self.Get()) me->collisedEvent();
    });
}

void AI_JumpPad::PlayPadJump() {
    Enemy* e = hostUnit.Get();
    engine::Animator* a = e ? e->animator.Get() : nullptr;
    if (a && a->HasState(0, "Jump")) a->Play("Jump", 0, 0.f);
}

void AI_JumpPad::PlayCameraState(const char* state) {
    BattleManager* bm = BattleManager::Find();
    engine::Animator* cam = bm ? bm->camAni.Get() : nullptr;
    if (cam && cam->HasState(0, state)) cam->Play(state, 0, 0.f);
}

void AI_JumpPad::ShowAcquired(const engine::Ref<engine::GameObject>& icon,
                              const engine::Ref<engine::GameObject>& fx) {
    if (engine::GameObject* go = icon.Get()) go->SetActive(false);
    if (engine::GameObject* go = fx.Get()) go->SetActive(true);
}

void AI_JumpPad::ShowReady(const engine::Ref<engine::GameObject>& icon,
                           const engine::Ref<engine::GameObject>& fx) {
    if (engine::GameObject* go = icon.Get()) go->SetActive(true);
    if (engine::GameObject* go = fx.Get()) go->SetActive(false);
}

void AI_JumpPad::collisedEvent() {
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    if (!p) return;
    Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
    // A refused jump ends here: the haptic has already been asked for, but no sound, pad animation
    // or camera state follows.
    if (!p->Jump()) return;
    bm->PlaySfx(bm->sfx_jump, 0.6f, 1.f);
    PlayPadJump();
    PlayCameraState("Action_Jump");
}

}  // namespace Kestrun
