// The death fall of a skin: one rigid body at the hips carries the whole rig
// (gravity, the death impulse, contacts with the ground), while a short keyed
// fall lays the body on its back and lets the arms and legs fly loose. Our
// contact world pushes bodies out of surfaces but has no friction and no
// contact torque, so a jointed chain of bodies would slide and never tip;
// this blend always ends lying still on the ground, the same way every run.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Kestrun::Common {

class RagdollFall : public engine::Component {
  public:
    // Turned onto the body while it falls, degrees (lying on its back).
    glm::vec3 _fallEuler{-85.f, 0.f, 0.f};
    float _fallDuration = 0.6f;
    // Share of the sliding speed lost per second while touching something.
    float _groundFriction = 5.f;
    // Below this speed on the ground the body stops.
    float _restSpeed = 0.15f;
    // The loose parts and the local Euler angles they fly to.
    std::vector<engine::Ref<engine::Transform>> _limbs;
    std::vector<glm::vec3> _limbFallEuler;

    // Starts the fall from the current pose; stopping leaves the pose as is.
    void Begin();
    void End();
    bool falling() const { return _falling; }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

  private:
    bool _falling = false;
    bool _touching = false;
    float _elapsed = 0.f;
    glm::quat _startRotation{1.f, 0.f, 0.f, 0.f};
    std::vector<glm::quat> _limbStart;
};

}  // namespace Kestrun::Common
