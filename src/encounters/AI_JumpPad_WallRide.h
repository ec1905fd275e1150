// A pad that sends the character up onto the wall on one side of the track.
#pragma once

#include "encounters/AI_JumpPad.h"
#include "encounters/E_DIR.h"

namespace Kestrun {

class AI_JumpPad_WallRide : public AI_JumpPad {
  public:
    E_DIR _jumpDir = E_DIR::RIGHT;
    engine::Ref<engine::GameObject> _skillIconAnimObj;
    engine::Ref<engine::GameObject> _acquireFX;

    void Start() override;
    void collisedEvent() override;
};

}  // namespace Kestrun
