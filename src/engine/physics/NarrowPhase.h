// Exact overlap tests between two world shapes (box, sphere, capsule), giving
// the direction and depth that separate them. Boxes are oriented boxes tested
// with the separating-axis theorem, so rotated boxes do not collide early the
// way their bounds would.
#pragma once

#include "engine/physics/Shapes.h"

namespace engine {

struct ContactInfo {
    glm::vec3 normal{0.f, 1.f, 0.f};  // unit; moving `a` by normal * depth separates the shapes
    float depth = 0.f;                // >= 0; 0 when the shapes just touch
    glm::vec3 point{0.f};             // a representative world point of the contact
};

// True when the shapes overlap or touch; `out` (optional) receives the contact.
bool Collide(const WorldShape& a, const WorldShape& b, ContactInfo* out = nullptr);

// Closest points between segments [p1, q1] and [p2, q2].
void ClosestPointsOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                             const glm::vec3& q2, glm::vec3& onFirst, glm::vec3& onSecond);

}  // namespace engine
