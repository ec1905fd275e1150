// Behaviours hung on an enemy's events. The base steps its derived kind each
// frame while the host lives; the boss's marks the boss as defeated on every
// hit and calls the knock-out; elites and spikes listen without acting (a
// spike's harm is all in its enemy flags).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class Enemy;

class BaseEnemyAI : public engine::Component {
  public:
    engine::Ref<Enemy> hostUnit;

    void Start() override;
    void Update() override;
    virtual void Update_AI(float /*_deltaTime*/) {}
};

class AI_Boss : public BaseEnemyAI {
  public:
    void Start() override;
    void hitEvent(int _hitDmg);
};

class AI_Elite : public BaseEnemyAI {
  public:
    void Start() override;
    void hitEvent(int /*_hitDmg*/) {}
};

class AI_Spike : public BaseEnemyAI {
  public:
    void Start() override;
    void collisedEvent() {}
};

}  // namespace Kestrun
