// Spins its object at constant speeds (degrees per second of game frame time)
// about the chosen local axes; the angles grow without wrapping.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Quillnest::Util {

class SimpleRotation : public engine::Component {
  public:
    bool _x = false, _y = false, _z = false;
    float _speedX = 0.f, _speedY = 0.f, _speedZ = 0.f;
    // Whether anything turns: false when no axis is chosen or every speed is 0.
    bool _enableRot = false;
    glm::vec3 _rot{0.f};

    // Reads the starting angles once, before the first frame it turns in (so
    // fields set right after AddComponent count).
    void Start() override;
    void Update() override;
};

}  // namespace Quillnest::Util
