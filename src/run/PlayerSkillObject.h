// A skill effect the character throws: it starts at the player, slides
// sideways at its speed for its lifetime, then switches off (back to its
// pool). Enemies it touches take the player's basic damage, or the effect's
// own bullet behaviour when it has one.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/GameTimer.h"

namespace Kestrun {

class Enemy;
class Player;

class PlayerSkillObject : public engine::Component {
  public:
    engine::Ref<Player> hostPlayer;
    float speed = 0.f;
    GameTimer skillDurationTime;

    engine::GameObject* Init(Player* _hostPlayer, float _lifeTime, float _speed);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The hit on one object the effect touched; anything but a live enemy is
    // passed through.
    void HitObject(engine::GameObject* other);

  private:
    bool subscribed_ = false;
};

}  // namespace Kestrun
