// The flash-strike bullet: every attackable enemy it passes through dies at
// once whatever its level; dead ones and those that cannot be attacked are
// passed through untouched.
#pragma once

#include "engine/Component.h"

namespace Kestrun {

class Enemy;

class BaseBulletAI : public engine::Component {
  public:
    virtual void hitEvent(Enemy* /*_hitEnemy*/) {}
};

class BulletAI_Ilsum : public BaseBulletAI {
  public:
    void hitEvent(Enemy* _hitEnemy) override;
};

}  // namespace Kestrun
