// A collectable on the track. Touching it hands the pick-up to the behaviour
// next to it (a diamond) or, without one, just takes it off the item list.
#pragma once

#include "run/BattleObject.h"

namespace Kestrun {

class BattleItem : public BattleObject {
  public:
    void Start() override;
    void CollisionProc();
};

}  // namespace Kestrun
