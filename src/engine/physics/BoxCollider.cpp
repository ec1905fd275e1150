/*
 * Registers the box's fields for reflection and builds its world-space shape from the object's
 * transform.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(engine::BoxCollider, "engine::BoxCollider") {
    type.Base<engine::Collider>()
        .Field("center", &engine::BoxCollider::center)
        .Field("size", &engine::BoxCollider::size);
}

namespace engine {

WorldShape BoxCollider::worldShape() const {
    const Transform* t = transform();
    // Halving gives half extents: a size of 2 at scale 3 becomes 3.
    return WorldShape::Box(t->TransformPoint(center), t->rotation(), size * t->lossyScale() * 0.5f);
}

}  // namespace engine
