// The far edge of a gap: it ends a wall ride and takes the character back from physics.
#pragma once

#include "encounters/BaseTrackAI.h"

namespace Kestrun {

class AI_Track_FallZoneExiter : public BaseTrackAI {
  public:
    void CollisionProc() override;
};

}  // namespace Kestrun
