// Pulses an element's scale between a minimum and a maximum along a curve,
// over and over (a call-to-action button breathing).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/animation/AnimationCurve.h"

namespace Quillnest::UI {

class UISimpleScaler : public engine::Component {
  public:
    engine::AnimationCurve _scaleCurve;  // over 0..1
    float _minScale = 1.f;
    float _maxScale = 1.f;
    float _scalingDuration = 1.f;  // seconds per pulse

    float MinScale() const { return _minScale; }
    float MaxScale() const { return _maxScale; }

    void Start() override;
    void Update() override;

  private:
    float _curScale = 1.f;
    float _scaleDist = 0.f;
    float _timer = 0.f;
    glm::vec3 _orgScale{1.f};
    bool _reportedDuration = false;
};

}  // namespace Quillnest::UI
