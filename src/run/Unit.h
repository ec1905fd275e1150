// The level-carrying base of the player and of every enemy: a level, alive or
// dead (optionally refusing to die), events when hit, touched or killed, the
// grey look of the dead, and pooled effects placed on itself or another unit.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "run/BattleObject.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Kestrun {

class Unit : public BattleObject {
  public:
    int32_t initialLevel = 1;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> hitCollider;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Transform> t_body;
    bool isNotDie = false;
    E_UnitType unitType = E_UnitType::NONE;
    int32_t level = 1;
    float moveSpeed = 5.f;
    engine::Event<int> hitEvent;
    engine::VoidEvent collisedEvent;
    engine::VoidEvent dieEvent;

    bool isAlive() const { return __alive; }
    void isAlive(bool value);
    bool isDead() const { return !__alive; }
    E_Camp camp() const { return __camp; }
    void camp(E_Camp value);
    bool IsTurnGrayWhenDie() const { return _isTurnGrayWhenDie; }
    void IsTurnGrayWhenDie(bool value) { _isTurnGrayWhenDie = value; }
    int atkPower() const;

    void Start() override;
    // The unit part of every start-up: finds the body and the touchable collider.
    void UnitStart();

    void ResetUnit();
    // Takes min(level, damage) levels; at level 0 or less the unit dies. Returns
    // the levels taken, less one when the unit is still alive afterwards.
    virtual int HitDamage(int _damage);
    virtual bool Die();
    virtual bool Die(bool _force);
    virtual void SetLevel(int _level);
    virtual void LevelUp(int _levelDelta);
    void CollisedWithPlayer();

    engine::GameObject* CreateEffect(const std::string& _fxName, Unit* _targetUnit, E_PosRef _targetPosRef,
                                     bool _isAttach);
    engine::GameObject* CreateEffect(const std::string& _fxName, const glm::vec3& _offset, Unit* _targetUnit,
                                     E_PosRef _targetPosRef, bool _isAttach);

  protected:
    bool __alive = true;
    E_Camp __camp = E_Camp::ALLY;
    bool _isTurnGrayWhenDie = true;

  private:
    void TurnGray();
};

}  // namespace Kestrun
