// Keeps the camera's picture in step with the screen's shape. The world is
// framed for a reference portrait screen (a vertical field of view at the
// reference aspect); on any other shape that whole frame stays on screen: a
// wider screen (a tablet, a landscape window) shows more at the sides with the
// track and the character at the same share of the height, a taller one shows
// more above and below with them at the same share of the width. It is the
// rule the canvases' "Expand" scaler follows, so the world and the UI keep
// their proportions at every window shape.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace Kestrun::Common {

class CameraAspectFit : public engine::Component {
  public:
    float referenceFieldOfView = 60.f;  // vertical, degrees, at the reference shape
    glm::vec2 referenceResolution{1080.f, 1920.f};

    // The vertical field of view (degrees) that keeps the reference frame whole
    // on a screen of `aspect` (width over height). Unusable figures give the
    // reference field of view back.
    static float FieldOfViewFor(float referenceFov, float referenceAspect, float aspect);

    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    bool reported_ = false;
};

}  // namespace Kestrun::Common
