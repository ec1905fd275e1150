// World-space collision shapes and their axis-aligned bounds. Colliders turn
// their local description into one of these each fixed step; the broad phase
// reads the bounds, the narrow phase and the queries read the shapes.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    // Touching boxes overlap: a body resting exactly on a surface still counts.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

enum class ShapeKind { Box, Sphere, Capsule };

// A sphere is kept as a capsule whose segment has both ends at the centre, so
// every round shape goes through the same segment-distance code.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // boxes: orientation of the local axes
    glm::vec3 halfExtents{0.f};              // boxes
    float radius = 0.f;                      // spheres and capsules
    glm::vec3 segmentA{0.f};                 // spheres and capsules: the inner segment
    glm::vec3 segmentB{0.f};

    static WorldShape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
    static WorldShape Sphere(const glm::vec3& center, float radius);
    static WorldShape Capsule(const glm::vec3& segmentA, const glm::vec3& segmentB, float radius);

    bool IsRound() const { return kind != ShapeKind::Box; }
    // World direction of the box's local axis 0, 1 or 2.
    glm::vec3 Axis(int i) const;
};

Aabb BoundsOf(const WorldShape& shape);

}  // namespace engine
