// Base of the box, sphere and capsule colliders: a shape on its object's layer
// that takes part in contacts while the component is live (enabled, on an
// active object). A trigger reports overlaps; a solid collider also stops
// bodies. The world shape follows the object's position, rotation and lossy
// scale every fixed step.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
  public:
    bool isTrigger = false;

    // The body that moves this collider: the nearest live Rigidbody on this
    // object or one of its parents; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the current shape.
    Aabb bounds() const { return BoundsOf(worldShape()); }
    // The shape placed in the world by the object's transform.
    virtual WorldShape worldShape() const = 0;

    // Order of this collider in the contact world: deliveries go pair by pair in
    // the order of these ids. 0 while the collider takes no part in contacts; a
    // new id each time it is enabled again.
    uint32_t registrationId() const { return registrationId_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    uint32_t registrationId_ = 0;
    size_t worldIndex_ = 0;  // slot in the world's list while registered
};

}  // namespace engine
