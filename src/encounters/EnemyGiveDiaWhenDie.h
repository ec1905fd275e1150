// Pays diamonds (never a negative amount) the moment its enemy dies, whoever
// killed it; the pay-out counts toward the diamond combo without a sound.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Kestrun {

class Enemy;

class EnemyGiveDiaWhenDie : public engine::Component {
  public:
    int32_t _rewardDiaAmount = 1;
    engine::Ref<Enemy> _hostEnemy;

    void Start() override;
    void GiveRewardDia();
};

}  // namespace Kestrun
