/*
 * Gives the physics code a world-space sphere computed afresh from the transform on each call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::SphereCollider, "engine::SphereCollider") {
    type.Base<engine::Collider>()
        .Field("center", &engine::SphereCollider::center)
        .Field("radius", &engine::SphereCollider::radius);
}

namespace engine {

WorldShape SphereCollider::worldShape() const {
    const Transform* t = transform();
    // Mirrored axes count by size: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    const glm::vec3 scale = glm::abs(t->lossyScale());
    return WorldShape::Sphere(t->TransformPoint(center),
                              radius * glm::max(scale.x, glm::max(scale.y, scale.z)));
}

}  // namespace engine
