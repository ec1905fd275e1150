// A pad that throws the character into the flash-strike jump; its floating
// skill icon goes and its pick-up effect shows once taken.
#pragma once

#include "encounters/AI_JumpPad.h"

namespace Kestrun {

class AI_JumpPad_Ilsum : public AI_JumpPad {
  public:
    engine::Ref<engine::GameObject> _skillIconAnimObj;
    engine::Ref<engine::GameObject> _acquireFX;

    void Start() override;
    void collisedEvent() override;
};

}  // namespace Kestrun
