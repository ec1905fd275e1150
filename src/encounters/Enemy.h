// Everything on the track that has a level: fighters, elites, spikes, the boss,
// and the invisible triggers jump pads, portals and finish lines are built on.
// Its flags are the enemy's half of the fight rule the player applies; dead,
// it flies up and away from the player's line and is put away above the
// configured height.
#pragma once

#include "run/Unit.h"

namespace Kestrun {

class EnemyInitializer;

class Enemy : public Unit {
  public:
    static constexpr float kPushForwardOnHit = 3.f;

    bool isPlayerCanAttackThis = true;
    bool isAlwaysPlayerWinThis = false;
    bool isAlwaysPlayerDefeatThis = false;
    bool isThisAttacksMeWhenMyLevelIsLow = true;
    bool isThisPushesMeWhenMyLevelIsLow = true;
    bool isThisKillsMeWhenMyLevelIsLow = false;
    bool isPlayerCanTranscendWhenKillThis = false;
    bool isSpecialKillMotion = false;
    bool isCanGetExp = false;
    bool isExpIsAlways1 = false;
    float dieFlyingX = 0.f;
    float dieFlyWaitTime = 0.f;

    // The player's level is at least this enemy's design level.
    bool isWeak() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    int HitDamage(int _damage) override;
    bool Die() override;
    using Unit::Die;
    bool WaitAndDie(float _waitTime);
    virtual void UpdateDieFlying();

    // Copies the designer's settings from an initializer on the same object
    // if that has not happened yet, so whoever starts first (this enemy, its
    // add-ons, its behaviours) sees the designed enemy.
    void EnsureInitialized();

  protected:
    void TouchedBy(engine::GameObject* other);
};

}  // namespace Kestrun
