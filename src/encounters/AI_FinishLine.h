// The three lines across the end of a wave, each an enemy the player touches.
// They act only in order: the finish line proper clears the stage and starts
// the end game, the climax line starts the final attack, the last line ends
// the run with the celebration. A line touched out of order does nothing.
#pragma once

#include "encounters/BaseEnemyAI.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Kestrun {

class AI_FinishLine : public BaseEnemyAI {
  public:
    static constexpr float kApplauseVolume = 0.6f;
    static constexpr float kFireWorkVolume = 0.3f;
    static constexpr float kFireWorkWait = 0.05f;

    engine::Ref<engine::GameObject> confetti_R;
    engine::Ref<engine::GameObject> confetti_L;

    void Start() override;
    // Only while the run is on: end game, confetti, applause and fireworks,
    // and the stage counts as cleared from here on.
    void collisedEvent();

  private:
    engine::Routine FireWork_Proc();
};

class AI_FinishLine_FinalAttack : public BaseEnemyAI {
  public:
    void Start() override;
    void collisedEvent();
};

class AI_FinishLine_Real : public BaseEnemyAI {
  public:
    void Start() override;
    void collisedEvent();
};

}  // namespace Kestrun
