// The behaviour of a track piece when the running character touches it. The
// base does nothing; each kind of piece overrides CollisionProc.
#pragma once

#include "engine/Component.h"

namespace Kestrun {

class Player;

class BaseTrackAI : public engine::Component {
  public:
    virtual void CollisionProc() {}

  protected:
    // The running character, or null outside a run.
    static Player* RunningPlayer();
};

}  // namespace Kestrun
