// A stretch without floor: the character touching it is handed to physics and drops.
#pragma once

#include "encounters/BaseTrackAI.h"

namespace Kestrun {

class AI_Track_FallZoneStarter : public BaseTrackAI {
  public:
    void CollisionProc() override;
};

}  // namespace Kestrun
