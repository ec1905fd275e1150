#include "kit/spline/CatmullRomSpline.h"

#include <algorithm>
#include <cmath>

namespace Quillnest::Util {
namespace {

constexpr float kSamePoint = 1e-6f;

// The four points of segment i with phantom ends mirrored through the first
// and last points, so the curve starts and ends on them.
struct Quad {
    glm::vec3 p0, p1, p2, p3;
};

Quad SegmentPoints(const std::vector<glm::vec3>& pts, size_t i) {
    const size_t n = pts.size();
    const glm::vec3 p1 = pts[i];
    const glm::vec3 p2 = pts[i + 1];
    const glm::vec3 p0 = i > 0 ? pts[i - 1] : p1 + (p1 - p2);
    const glm::vec3 p3 = i + 2 < n ? pts[i + 2] : p2 + (p2 - p1);
    return {p0, p1, p2, p3};
}

// Centripetal knot step: the square root of the chord length.
float Knot(const glm::vec3& a, const glm::vec3& b) {
    return std::max(std::sqrt(glm::length(b - a)), kSamePoint);
}

// Barry-Goldman evaluation of the centripetal segment between p1 and p2,
// with u running 0..1 over it. With `derivative` the result is d/du.
glm::vec3 EvaluateQuad(const Quad& q, float u, bool derivative) {
    const float t0 = 0.f;
    const float t1 = t0 + Knot(q.p0, q.p1);
    const float t2 = t1 + Knot(q.p1, q.p2);
    const float t3 = t2 + Knot(q.p2, q.p3);
    const float t = t1 + (t2 - t1) * u;
    const glm::vec3 a1 = (t1 - t) / (t1 - t0) * q.p0 + (t - t0) / (t1 - t0) * q.p1;
    const glm::vec3 a2 = (t2 - t) / (t2 - t1) * q.p1 + (t - t1) / (t2 - t1) * q.p2;
    const glm::vec3 a3 = (t3 - t) / (t3 - t2) * q.p2 + (t - t2) / (t3 - t2) * q.p3;
    const glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    if (!derivative) return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
    // Product rule through the pyramid, then scaled from t to u.
    const glm::vec3 da1 = (q.p1 - q.p0) / (t1 - t0);
    const glm::vec3 da2 = (q.p2 - q.p1) / (t2 - t1);
    const glm::vec3 da3 = (q.p3 - q.p2) / (t3 - t2);
    const glm::vec3 db1 = (a2 - a1) / (t2 - t0) + (t2 - t) / (t2 - t0) * da1 + (t - t0) / (t2 - t0) * da2;
    const glm::vec3 db2 = (a3 - a2) / (t3 - t1) + (t3 - t) / (t3 - t1) * da2 + (t - t1) / (t3 - t1) * da3;
    const glm::vec3 dc = (b2 - b1) / (t2 - t1) + (t2 - t) / (t2 - t1) * db1 + (t - t1) / (t2 - t1) * db2;
    return dc * (t2 - t1);
}

SplineSample Frame(const glm::vec3& position, glm::vec3 direction) {
    SplineSample s;
    s.position = position;
    if (glm::length(direction) < kSamePoint) direction = glm::vec3(0.f, 0.f, 1.f);
    s.tangent = glm::normalize(direction);
    // World up made square to the tangent; a vertical tangent borrows -z
    // (or +z going down) so the frame never collapses.
    glm::vec3 reference(0.f, 1.f, 0.f);
    if (std::abs(glm::dot(s.tangent, reference)) > 0.9999f)
        reference = s.tangent.y > 0.f ? glm::vec3(0.f, 0.f, -1.f) : glm::vec3(0.f, 0.f, 1.f);
    s.right = glm::normalize(glm::cross(reference, s.tangent));
    s.up = glm::cross(s.tangent, s.right);
    s.rotation = glm::quat_cast(glm::mat3(s.right, s.up, s.tangent));
    return s;
}

}  // namespace

CatmullRomSpline::CatmullRomSpline(std::vector<glm::vec3> controlPoints) {
    for (const glm::vec3& p : controlPoints)
        if (points_.empty() || glm::length(p - points_.back()) > kSamePoint) points_.push_back(p);
    BuildTable();
}

glm::vec3 CatmullRomSpline::SegmentPosition(size_t segment, float t) const {
    return EvaluateQuad(SegmentPoints(points_, segment), t, false);
}

glm::vec3 CatmullRomSpline::SegmentDerivative(size_t segment, float t) const {
    return EvaluateQuad(SegmentPoints(points_, segment), t, true);
}

void CatmullRomSpline::BuildTable() {
    cumulative_.clear();
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    cumulative_.reserve(segments * kSamplesPerSegment + 1);
    cumulative_.push_back(0.f);
    glm::vec3 prev = points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const glm::vec3 p = SegmentPosition(s, static_cast<float>(k) / kSamplesPerSegment);
            cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
            prev = p;
        }
    }
}

SplineSample CatmullRomSpline::Evaluate(float percent) const {
    if (!(percent >= 0.f)) percent = 0.f;  // NaN too
    return EvaluateAtDistance(std::min(percent, 1.f) * Length());
}

SplineSample CatmullRomSpline::EvaluateAtDistance(float distance) const {
    if (points_.empty()) return Frame(glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f));
    if (points_.size() == 1) return Frame(points_.front(), glm::vec3(0.f, 0.f, 1.f));
    const float total = Length();
    if (!(distance >= 0.f)) distance = 0.f;
    distance = std::min(distance, total);
    // The table entry at or past the distance, then a straight blend of the
    // curve parameter between it and the one before.
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t hi = static_cast<size_t>(std::distance(cumulative_.begin(), it));
    hi = std::clamp<size_t>(hi, 1, cumulative_.size() - 1);
    const size_t lo = hi - 1;
    const float span = cumulative_[hi] - cumulative_[lo];
    const float f = span > 0.f ? (distance - cumulative_[lo]) / span : 0.f;
    const float sample = static_cast<float>(lo) + f;  // in table steps
    size_t segment = static_cast<size_t>(sample) / kSamplesPerSegment;
    segment = std::min(segment, points_.size() - 2);
    const float t = std::clamp(sample / kSamplesPerSegment - static_cast<float>(segment), 0.f, 1.f);
    return Frame(SegmentPosition(segment, t), SegmentDerivative(segment, t));
}

}  // namespace Quillnest::Util
