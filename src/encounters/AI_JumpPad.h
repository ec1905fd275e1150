// A pad on the track that throws the character into a jump when touched.
// The pad is an enemy the player always passes; its touch event starts the
// move. The shared pieces (the pad's own bounce, the camera, icon and
// pick-up effect) live here for the pads that throw other moves.
#pragma once

#include "encounters/BaseEnemyAI.h"
#include "engine/Ref.h"

namespace Kestrun {

class AI_JumpPad : public BaseEnemyAI {
  public:
    void Start() override;
    virtual void collisedEvent();

  protected:
    void SubscribeToTouch();
    // The pad's own animation "Jump", when it has an animator with that state.
    void PlayPadJump();
    static void PlayCameraState(const char* state);
    // A pad whose move was taken: the floating icon goes, the pick-up effect shows.
    static void ShowAcquired(const engine::Ref<engine::GameObject>& icon,
                             const engine::Ref<engine::GameObject>& fx);
    static void ShowReady(const engine::Ref<engine::GameObject>& icon,
                          const engine::Ref<engine::GameObject>& fx);
};

}  // namespace Kestrun
