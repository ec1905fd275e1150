// What a solid contact hands to OnCollisionEnter/Stay/Exit. Everything here is
// seen from the receiving side: `collider`, `rigidbody` and `gameObject` are
// the other party. The pointers are valid for the duration of the call only.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};  // points from the other collider towards this one
    float separation = 0.f;           // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    // The other body's object when it has one, else the other collider's object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other party's velocity minus the receiver's, measured before the
    // contact was resolved (so a landing reports its impact speed).
    glm::vec3 relativeVelocity{0.f};
    // One point for every contact; empty on exit.
    std::vector<ContactPoint> contacts;

    size_t contactCount() const { return contacts.size(); }
};

}  // namespace engine
