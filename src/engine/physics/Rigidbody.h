// A body the contact world moves: mass, velocity and spin integrated each fixed
// step (semi-implicit Euler: velocity first, then position from the new
// velocity), gravity, drag, forces and constraints. A kinematic body is moved
// only by its owner (transform or MovePosition) but still pushes dynamic bodies
// and takes part in contacts. Angular velocity is in radians per second.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

enum class ForceMode {
    Force,          // newtons over the step: dv = F / mass * dt
    Acceleration,   // over the step, mass ignored: dv = a * dt
    Impulse,        // at once: dv = J / mass
    VelocityChange  // at once, mass ignored: dv = v
};

// Bit flags; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody : public Component {
  public:
    float mass = 1.f;
    float drag = 0.f;                // per second; 0 keeps the velocity
    float angularDrag = 0.05f;       // per second
    float maxAngularVelocity = 7.f;  // radians per second
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};  // radians per second, world axes
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Forces and torques gather until the next fixed step, which applies them
    // once and clears them. Not finite values are refused with a log line.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Places the body at the next fixed step (kinematic bodies are moved this way).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // 1 / mass for a dynamic body, 0 for a kinematic one (it does not give way).
    float inverseMass() const;
    bool isDynamic() const { return !isKinematic; }

    // One fixed step of `dt` seconds under `gravity`. Called by the contact world.
    void Integrate(float dt, const glm::vec3& gravity);
    // Zeroes what the constraints freeze in a linear and an angular change.
    glm::vec3 ConstrainLinear(glm::vec3 v) const;
    glm::vec3 ConstrainAngular(glm::vec3 w) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    float SafeMass() const;

    glm::vec3 pendingLinear_{0.f};  // velocity change waiting for the next step
    glm::vec3 pendingForce_{0.f};   // force and acceleration, scaled by the step
    glm::vec3 pendingAngular_{0.f};
    glm::vec3 pendingTorque_{0.f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    bool registered_ = false;
    size_t worldIndex_ = 0;  // slot in the world's list while registered
    mutable bool reportedMass_ = false;
};

}  // namespace engine
