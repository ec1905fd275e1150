// Where a ray first meets one world shape. A ray that starts inside a shape does
// not hit it, so a query from inside a trigger sees what lies beyond.
#pragma once

#include "engine/physics/Shapes.h"

namespace engine {

struct ShapeHit {
    float distance = 0.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
};

// `direction` must be a unit vector.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, ShapeHit* hit);

}  // namespace engine
