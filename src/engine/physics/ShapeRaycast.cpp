/*
 * Finds the first point where a ray enters a sphere, capsule or box, with its distance and outward
 * normal. RaycastShape picks the box or the round test; each first turns down a ray that starts
 * inside or on the shape, then keeps the nearest entry within maxDistance. Distances are ray
 * parameters, so they are true lengths only for a unit direction. A failed test leaves `hit`
 * untouched.
 */
#include "engine/physics/ShapeRaycast.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

namespace {

// Infinity loses every t < best comparison, so a miss needs no flag of its own.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Entry distance of a ray into a sphere, or kNoHit (also when starting inside).
float RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 m = o - c;
    // Negative when the centre lies ahead. For a ray from 0 along +x and a sphere of radius 1 at x
    // = 5, b is -5, cc is 24 and disc is 1, giving an entry at 4.
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return kNoHit;
    const float disc = b * b - cc;
    if (b > 0.f || disc < 0.f) return kNoHit;
    return -b - std::sqrt(disc);
}

bool InsideCapsule(const WorldShape& s, const glm::vec3& p) {
    const glm::vec3 ab = s.segmentB - s.segmentA;
    const float len2 = glm::dot(ab, ab);
    // Clamping to 0..1 gives the nearest point on the segment. A sphere has a segment of zero
    // length, where t stays 0 to avoid dividing by zero.
    const float t = len2 > 0.f ? glm::clamp(glm::dot(p - s.segmentA, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 q = s.segmentA + ab * t;
    return glm::dot(p - q, p - q) <= s.radius * s.radius;
}

// A capsule is hit first either on its side (the cylinder between the segment
// ends) or on one of its end spheres; the nearest entry wins.
bool RayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance,
                ShapeHit* hit) {
    // The whole capsule must be tested first: from inside its middle part, a ray could still be
    // outside an end sphere and would report a hit on it.
    if (InsideCapsule(s, o)) return false;
    float best = kNoHit;
    glm::vec3 normal(0.f);
    for (const glm::vec3& end : {s.segmentA, s.segmentB}) {
        const float t = RaySphere(o, d, end, s.radius);
        if (t < best) {
            best = t;
            normal = glm::normalize(o + d * t - end);
        }
    }
    const glm::vec3 axisVec = s.segmentB - s.segmentA;
    const float len = glm::length(axisVec);
    if (len > 1e-6f) {
        const glm::vec3 axis = axisVec / len;
        const glm::vec3 m = o - s.segmentA;
        // Removing the parts along the axis leaves a ray against a circle. dPerp is not a unit
        // vector, so the quadratic keeps its factor a.
        const glm::vec3 dPerp = d - axis * glm::dot(d, axis);
        const glm::vec3 mPerp = m - axis * glm::dot(m, axis);
        const float a = glm::dot(dPerp, dPerp);
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - s.radius * s.radius;
        const float disc = b * b - a * c;
        // A ray parallel to the axis has a near zero and can only enter through an end sphere.
        if (a > 1e-12f && disc >= 0.f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float along = glm::dot(m + d * t, axis);
            // The quadratic describes an endless cylinder, so entries beyond the segment ends are
            // dropped.
            if (t >= 0.f && along >= 0.f && along <= len && t < best) {
                best = t;
                normal = glm::normalize(mPerp + dPerp * t);
            }
        }
    }
    if (best > maxDistance) return false;
    if (hit) *hit = {best, o + d * best, normal};
    return true;
}

// Slabs in the box's own frame.
bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, ShapeHit* hit) {
    const glm::quat inv = glm::inverse(s.rotation);
    const glm::vec3 lo = inv * (o - s.center), ld = inv * d;
    if (glm::all(glm::lessThanEqual(glm::abs(lo), s.halfExtents))) return false;
    float tEnter = 0.f, tExit = maxDistance;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A parallel ray never crosses this pair of faces: it is either outside them for good or
        // not limited by them.
        if (std::fabs(ld[i]) < 1e-9f) {
            if (std::fabs(lo[i]) > s.halfExtents[i]) return false;
            continue;
        }
        float t1 = (-s.halfExtents[i] - lo[i]) / ld[i], t2 = (s.halfExtents[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        // The box is entered once the last slab is entered. With half extent 1 and a ray from x =
        // -3 along +x, t1 is 2 and t2 is 4, so it enters at 2.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0) return false;
    glm::vec3 localNormal(0.f);
    // The normal faces against the ray on the axis entered last.
    localNormal[enterAxis] = ld[enterAxis] > 0.f ? -1.f : 1.f;
    if (hit) *hit = {tEnter, o + d * tEnter, s.rotation * localNormal};
    return true;
}

}  // namespace

bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, ShapeHit* hit) {
    if (shape.kind == ShapeKind::Box) return RayBox(shape, origin, direction, maxDistance, hit);
    return RayCapsule(shape, origin, direction, maxDistance, hit);
}

}  // namespace engine
