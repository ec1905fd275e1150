// The stage boss: an enemy that wears one of several interchangeable skins
// (chosen by how many bosses the user has killed), is never registered with
// the battle manager, and falls as a ragdoll instead of flying away.
#pragma once

#include "encounters/Enemy.h"

namespace Kestrun {

class BattleBossSkin;

class BossEnemy : public Enemy {
  public:
    engine::Ref<BattleBossSkin> _skin;
    BattleBossSkin* Skin() const { return _skin.Get(); }

    void Start() override;
    void SetSkin(BattleBossSkin* skinTemplate);
    bool Die() override;
    using Enemy::Die;
    void UpdateDieFlying() override {}
};

}  // namespace Kestrun
