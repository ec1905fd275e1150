// A curve kept in a template as its control points (in the object's own
// space), read in world space: a rail placed, turned or scaled with its
// object bends with it. The curve is rebuilt only when the points or the
// object's placement change.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "kit/spline/CatmullRomSpline.h"

namespace Quillnest::Util {

class SplinePath : public engine::Component {
  public:
    std::vector<glm::vec3> controlPoints;

    // The world-space arc length over the whole range.
    float Length() const;
    // The world-space point `percent` (0..1) of the way along the arc.
    SplineSample Evaluate(float percent) const;
    const CatmullRomSpline& WorldSpline() const;

  private:
    mutable CatmullRomSpline world_;
    mutable std::vector<glm::vec3> builtFrom_;
    mutable bool built_ = false;
};

}  // namespace Quillnest::Util
