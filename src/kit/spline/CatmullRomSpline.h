// A smooth curve through a list of control points (centripetal Catmull-Rom,
// which neither overshoots into loops nor cusps on uneven spacing), measured
// along its length so that a percent of the curve is that share of its arc:
// something moved by an even step in percent moves at an even speed.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Quillnest::Util {

// One point of the curve with its frame: `tangent` points along the curve,
// `up` is the world up made square to it, `right` completes the frame, and
// `rotation` turns +z onto the tangent and +y onto the up.
struct SplineSample {
    glm::vec3 position{0.f};
    glm::vec3 tangent{0.f, 0.f, 1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    glm::vec3 right{1.f, 0.f, 0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

class CatmullRomSpline {
  public:
    // Arc-length table samples per segment between two control points.
    static constexpr int kSamplesPerSegment = 32;

    CatmullRomSpline() = default;
    // Points closer together than a millionth of a unit count as one; an empty
    // list makes a curve of length 0 at the origin.
    explicit CatmullRomSpline(std::vector<glm::vec3> controlPoints);

    const std::vector<glm::vec3>& ControlPoints() const { return points_; }
    // The arc length over the whole range.
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }
    // The point `percent` (clamped to 0..1) of the way along the arc.
    SplineSample Evaluate(float percent) const;
    // The point `distance` units along the arc (clamped to the curve).
    SplineSample EvaluateAtDistance(float distance) const;

  private:
    // Position on segment `segment` (0-based, from point i to i + 1) at its
    // own parameter t in 0..1, and the derivative there.
    glm::vec3 SegmentPosition(size_t segment, float t) const;
    glm::vec3 SegmentDerivative(size_t segment, float t) const;
    void BuildTable();

    std::vector<glm::vec3> points_;
    // Sample k of the table lies at segment k / kSamplesPerSegment, parameter
    // (k mod kSamplesPerSegment) / kSamplesPerSegment; its arc length from the start.
    std::vector<float> cumulative_;
};

}  // namespace Quillnest::Util
