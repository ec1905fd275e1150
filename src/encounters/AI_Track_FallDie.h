// Below the track: a character that fell this far is dead.
#pragma once

#include "encounters/BaseTrackAI.h"

namespace Kestrun {

class AI_Track_FallDie : public BaseTrackAI {
  public:
    void CollisionProc() override;
};

}  // namespace Kestrun
