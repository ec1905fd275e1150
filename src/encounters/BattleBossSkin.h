// The root of a boss skin template: its animator, its visible model and the
// ragdoll bodies that stay frozen until the boss dies.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Kestrun {

class BattleBossSkin : public engine::Component {
  public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _model;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;

    engine::Animator* Animator() const { return _animator.Get(); }
    engine::GameObject* Model() const { return _model.Get(); }

    void Awake() override;
    // Switches the animator off and throws every body with a random push.
    void Ragdollify();
};

}  // namespace Kestrun
