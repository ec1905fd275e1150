/*
 * Builds world shapes and computes the axis-aligned bounds around them. The factories fill just
 * the fields their kind uses and leave the rest at their defaults, so readers must check the kind
 * first. Sizes are stored without sign, so bounds never come out inverted.
 */
#include "engine/physics/Shapes.h"

#include <cmath>

namespace engine {

WorldShape WorldShape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    // Both segment ends sit at the centre, which lets BoundsOf and the capsule ray test take a
    // sphere with no case of its own.
    s.center = s.segmentA = s.segmentB = center;
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& segmentA, const glm::vec3& segmentB, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.segmentA = segmentA;
    s.segmentB = segmentB;
    s.center = (segmentA + segmentB) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

glm::vec3 WorldShape::Axis(int i) const {
    glm::vec3 local(0.f);
    local[i] = 1.f;
    return rotation * local;
}

Aabb BoundsOf(const WorldShape& shape) {
    if (shape.IsRound()) {
        const glm::vec3 r(shape.radius);
        return {glm::min(shape.segmentA, shape.segmentB) - r, glm::max(shape.segmentA, shape.segmentB) + r};
    }
    // Extent of a rotated box along each world axis: the absolute rotation matrix
    // applied to the half extents.
    const glm::mat3 m = glm::mat3_cast(shape.rotation);
    // m[axis] is a column in glm, the world direction of that local axis. A cube of half extent 1
    // turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
    glm::vec3 extent(0.f);
    for (int axis = 0; axis < 3; ++axis)
        for (int world = 0; world < 3; ++world)
            extent[world] += std::fabs(m[axis][world]) * shape.halfExtents[axis];
    return {shape.center - extent, shape.center + extent};
}

}  // namespace engine
