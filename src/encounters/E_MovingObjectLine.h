// Slides an enemy to and fro sideways along a grey rail, in game time: a
// triangle wave over `cycleTime` seconds across `moveRange` units.
#pragma once

#include "encounters/E_DIR.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class Enemy;

class E_MovingObjectLine : public engine::Component {
  public:
    // How much shorter the rail bar is drawn than the travelled width.
    static constexpr float prettyGreyBarOffset = 0.2f;

    engine::Ref<Enemy> movingEnemyObject;
    engine::Ref<engine::GameObject> greyLine;
    float objectLength = 1.f;
    float moveRange = 0.f;
    float cycleTime = 1.f;
    float startPosRate = 0.5f;
    E_DIR moveStartDir = E_DIR::RIGHT;
    float timer = 0.f;

    // The position along the path (0 to 1) at `timer` seconds into a cycle.
    static float RateAt(float timer, float cycleTime);

    void SetObjectPos(float _rate);
    void Start() override;
    void Update() override;
};

}  // namespace Kestrun
