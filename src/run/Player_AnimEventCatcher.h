// Sits beside the character's animator, on the skin, and turns the events the
// clips raise (the skill throw, the boss kill, slow motion, the finish, the
// speed override) into calls on the battle and the player.
#pragma once

#include "engine/Component.h"
#include "engine/animation/AnimationEvent.h"

namespace Kestrun {

class Player_AnimEventCatcher : public engine::Component {
  public:
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    void BossKillEvent();
    void StartSlowMotion(float timeScaleMult);
    void StartSlowMotion_WithCamAniSlow(float timeScaleMult);
    void EndSlowMotion();
    void FinishGame();
    void OverridePlayerMoveSpeed(float _speed);
    void Create_IlsumBullet();
};

}  // namespace Kestrun
