// The two portals of the other dimension, behaviours on enemies the player
// touches. The entry portal stays hidden until it is close ahead and lets
// through only a player whose level reaches the portal's; the exit portal
// always brings the player back.
#pragma once

#include "encounters/BaseEnemyAI.h"

namespace Kestrun {

class AI_Portal : public BaseEnemyAI {
  public:
    // How far ahead of the player the portal comes into view.
    static constexpr float kShowAheadZ = 260.f;

    bool isShowed = false;

    void Start() override;
    void Update_AI(float _deltaTime) override;
    void collisedEvent();
};

class AI_Portal_Out : public BaseEnemyAI {
  public:
    void Start() override;
    void collisedEvent();
};

}  // namespace Kestrun
