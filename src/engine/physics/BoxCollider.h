// A solid or trigger box: `center` and `size` in the object's local space; the
// world box is oriented with the object, so rotated boxes are exact.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    WorldShape worldShape() const override;
};

}  // namespace engine
