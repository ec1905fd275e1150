// The designer's settings of an enemy template, handed to the Enemy on the
// same object before anything starts using it; then it switches itself off.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/BattleEnums.h"

namespace engine {
class Animator;
}

namespace Kestrun {

class Enemy;

class EnemyInitializer : public engine::Component {
  public:
    int32_t initialLevel = 1;
    E_UnitType unitType = E_UnitType::NONE;
    bool isPlayerCanAttackThis = true;
    bool isAlwaysPlayerWinThis = false;
    bool isAlwaysPlayerDefeatThis = false;
    bool isThisAttacksMeWhenMyLevelIsLow = true;
    bool isThisPushesMeWhenMyLevelIsLow = true;
    bool isThisKillsMeWhenMyLevelIsLow = false;
    bool isPlayerCanTranscendWhenKillThis = false;
    bool isSpecialKillMotion = false;
    bool isCanGetExp = true;
    bool isExpIsAlways1 = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Transform> t_body;

    bool applied() const { return applied_; }
    // Copies the settings onto `enemy` (once) and disables this component.
    void ApplyTo(Enemy* enemy);
    void Start() override;

  private:
    bool applied_ = false;
};

}  // namespace Kestrun
