// Sits beside the character's animator, on the skin, and turns the events the
// clips raise (the skill throw, the boss kill, slow motion, the finish, the
// speed override) into calls on the battle and the player.
//
// A clip that slows the clock or overrides the pace gives it back by a later
// event of its own; when its state is cut off before that event (another move
// played, the animator switched off at a death), the catcher gives it back
// itself, so a slow motion of "until ended" never outlives the clip.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/animation/AnimationEvent.h"

namespace Kestrun {

class Player_AnimEventCatcher : public engine::Component {
  public:
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
    void Update() override;

    void BossKillEvent();
    void StartSlowMotion(float timeScaleMult);
    void StartSlowMotion_WithCamAniSlow(float timeScaleMult);
    void EndSlowMotion();
    void FinishGame();
    void OverridePlayerMoveSpeed(float _speed);
    void Create_IlsumBullet();

  private:
    // The animator state whose event opened a slow motion or a pace override.
    struct OpenedBy {
        int layer = 0;
        std::string state;
    };
    bool StillPlaying(const OpenedBy& by) const;

    std::optional<OpenedBy> slowMotionBy_;
    std::optional<OpenedBy> speedOverrideBy_;
};

}  // namespace Kestrun
