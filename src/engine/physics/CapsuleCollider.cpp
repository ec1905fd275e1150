/*
 * Registers the capsule's fields for reflection and turns them, with the object's transform, into
 * the world-space segment and radius that the contact and query code tests.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::CapsuleCollider, "engine::CapsuleCollider") {
    type.Base<engine::Collider>()
        .Field("center", &engine::CapsuleCollider::center)
        .Field("radius", &engine::CapsuleCollider::radius)
        .Field("height", &engine::CapsuleCollider::height)
        .Field("direction", &engine::CapsuleCollider::direction);
}

namespace engine {

WorldShape CapsuleCollider::worldShape() const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        // This method runs for every step and query, so the flag keeps a bad value to one warning
        // per component.
        if (!reportedDirection_) {
            reportedDirection_ = true;
            Log::Warning("[CapsuleCollider] direction must be 0, 1 or 2; using 1 (Y) on " + name() + ": " +
                         std::to_string(direction));
        }
        axis = 1;
    }
    const Transform* t = transform();
    const glm::vec3 scale = glm::abs(t->lossyScale());
    const float radiusScale = glm::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float worldRadius = std::fabs(radius) * radiusScale;
    const float worldHeight = std::fabs(height) * scale[axis];
    // With scale (1, 2, 3), the default size along Y gives radius 0.5 * 3 = 1.5 and height 2 * 2 =
    // 4, so half the segment is 2 - 1.5 = 0.5.
    const float halfSegment = glm::max(0.f, worldHeight * 0.5f - worldRadius);
    glm::vec3 localAxis(0.f);
    localAxis[axis] = 1.f;
    const glm::vec3 worldAxis = t->rotation() * localAxis;
    const glm::vec3 c = t->TransformPoint(center);
    return WorldShape::Capsule(c - worldAxis * halfSegment, c + worldAxis * halfSegment, worldRadius);
}

}  // namespace engine
