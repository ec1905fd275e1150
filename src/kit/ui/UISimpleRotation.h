// Spins a UI element about the view axis at a constant speed (a loading icon).
#pragma once

#include "engine/Component.h"

namespace Quillnest::UI {

class UISimpleRotation : public engine::Component {
  public:
    float _rotationSpeed = 0.f;  // degrees per second
    float _rot = 0.f;            // current angle, kept in 0..360

    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }

    void Update() override;
};

}  // namespace Quillnest::UI
