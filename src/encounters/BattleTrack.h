// A piece of the track the running character can touch. The player's contact
// handling calls CollisionProc, which hands the touch to the piece's
// behaviour on the same object (a piece without one does nothing).
#pragma once

#include "run/BattleObject.h"

namespace Kestrun {

class BattleTrack : public BattleObject {
  public:
    void Start() override;
    void CollisionProc();
};

}  // namespace Kestrun
