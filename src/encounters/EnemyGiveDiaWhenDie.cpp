/*
 * Looks up the Enemy on its own object at start and subscribes to its dieEvent, which leads to
 * GiveRewardDia; without an Enemy nothing is subscribed.
 */
#include "encounters/EnemyGiveDiaWhenDie.h"

#include <algorithm>

#include "encounters/Enemy.h"
#include "engine/Reflect.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::EnemyGiveDiaWhenDie, "Kestrun::EnemyGiveDiaWhenDie") {
    type.Field("_rewardDiaAmount", &Kestrun::EnemyGiveDiaWhenDie::_rewardDiaAmount);
}

namespace Kestrun {

void EnemyGiveDiaWhenDie::Start() {
    _hostEnemy = gameObject()->GetComponent<Enemy>();
    Enemy* e = _hostEnemy.Get();
    if (!e) return;
    engine::Ref<EnemyGiveDiaWhenDie> self(this);
    e->dieEvent.Subscribe(self, [self] {
        if (EnemyGiveDiaWhenDie* me = self.Get()) me->GiveRewardDia();
    });
}

void EnemyGiveDiaWhenDie::GiveRewardDia() {
    if (!_hostEnemy) return;
    // Clamped at zero, so a configured -5 pays 0 instead of taking diamonds away.
    if (BattleManager* bm = BattleManager::Shared()) bm->GetDia(std::max(0, _rewardDiaAmount), false);
}

}  // namespace Kestrun
