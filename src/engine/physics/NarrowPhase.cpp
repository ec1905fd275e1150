#include "engine/physics/NarrowPhase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

// A fallback direction for shapes whose centres coincide exactly: straight up,
// so a body buried in the ground climbs out of it.
glm::vec3 SafeNormal(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : glm::vec3(0.f, 1.f, 0.f);
}

bool CollideRound(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    glm::vec3 pa, pb;
    ClosestPointsOnSegments(a.segmentA, a.segmentB, b.segmentA, b.segmentB, pa, pb);
    const glm::vec3 d = pa - pb;
    const float dist2 = glm::dot(d, d);
    const float reach = a.radius + b.radius;
    if (dist2 > reach * reach) return false;
    if (out) {
        const float dist = std::sqrt(dist2);
        out->normal = SafeNormal(d);
        out->depth = reach - dist;
        out->point = pb + out->normal * (b.radius - out->depth * 0.5f);
    }
    return true;
}

struct LocalBox {
    const WorldShape& box;
    glm::quat inverse;
    glm::vec3 ToLocal(const glm::vec3& p) const { return inverse * (p - box.center); }
    glm::vec3 ToWorld(const glm::vec3& p) const { return box.center + box.rotation * p; }
    glm::vec3 Clamp(const glm::vec3& local) const {
        return glm::clamp(local, -box.halfExtents, box.halfExtents);
    }
    float DistanceTo(const glm::vec3& local) const { return glm::length(local - Clamp(local)); }
};

// The point of the segment nearest the box. Distance to a convex box is convex
// along the segment, so a ternary search converges on the minimum.
glm::vec3 SegmentPointNearestBox(const LocalBox& box, const glm::vec3& a, const glm::vec3& b) {
    float lo = 0.f, hi = 1.f;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
        if (box.DistanceTo(glm::mix(a, b, m1)) <= box.DistanceTo(glm::mix(a, b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return glm::mix(a, b, (lo + hi) * 0.5f);
}

// Round shape `round` against `boxShape`; the normal points from the box to the round shape.
bool CollideRoundBox(const WorldShape& round, const WorldShape& boxShape, ContactInfo* out) {
    const LocalBox box{boxShape, glm::inverse(boxShape.rotation)};
    const glm::vec3 la = box.ToLocal(round.segmentA), lb = box.ToLocal(round.segmentB);
    const glm::vec3 p = SegmentPointNearestBox(box, la, lb);
    const glm::vec3 q = box.Clamp(p);
    const float dist = glm::length(p - q);
    if (dist > round.radius) return false;
    if (!out) return true;
    if (dist > kEpsilon) {
        out->normal = boxShape.rotation * ((p - q) / dist);
        out->depth = round.radius - dist;
        out->point = box.ToWorld(q);
        return true;
    }
    // The segment reaches inside the box: push out through the face that needs
    // the shortest move for both segment ends (the move is linear along the
    // segment, so the ends bound it).
    float best = std::numeric_limits<float>::max();
    int bestAxis = 1;
    float bestSign = 1.f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            const float need = std::max(boxShape.halfExtents[axis] - sign * la[axis],
                                        boxShape.halfExtents[axis] - sign * lb[axis]);
            if (need < best) {
                best = need;
                bestAxis = axis;
                bestSign = sign;
            }
        }
    }
    glm::vec3 localNormal(0.f);
    localNormal[bestAxis] = bestSign;
    out->normal = boxShape.rotation * localNormal;
    out->depth = best + round.radius;
    glm::vec3 face = p;
    face[bestAxis] = bestSign * boxShape.halfExtents[bestAxis];
    out->point = box.ToWorld(face);
    return true;
}

void BoxCorners(const WorldShape& box, glm::vec3 (&corners)[8]) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                              (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                              (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        corners[i] = box.center + box.rotation * local;
    }
}

bool InsideBox(const WorldShape& box, const glm::vec3& p, float tolerance) {
    const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
    return glm::all(glm::lessThanEqual(glm::abs(local), box.halfExtents + glm::vec3(tolerance)));
}

// Separating-axis test of two oriented boxes over the 15 candidate axes; the
// axis of least overlap gives the contact normal.
bool CollideBoxes(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    const glm::vec3 axesA[3] = {a.Axis(0), a.Axis(1), a.Axis(2)};
    const glm::vec3 axesB[3] = {b.Axis(0), b.Axis(1), b.Axis(2)};
    const glm::vec3 between = a.center - b.center;
    float bestRanked = std::numeric_limits<float>::max();
    float bestOverlap = 0.f;
    glm::vec3 bestAxis(0.f, 1.f, 0.f);

    auto test = [&](glm::vec3 axis, bool edgeAxis) {
        const float len = glm::length(axis);
        if (len < 1e-4f) return true;  // parallel edges: the face axes cover this case
        axis /= len;
        float ra = 0.f, rb = 0.f;
        for (int i = 0; i < 3; ++i) {
            ra += std::fabs(glm::dot(axis, axesA[i])) * a.halfExtents[i];
            rb += std::fabs(glm::dot(axis, axesB[i])) * b.halfExtents[i];
        }
        const float distance = glm::dot(between, axis);
        const float overlap = ra + rb - std::fabs(distance);
        if (overlap < 0.f) return false;
        // Edge axes win only when clearly shallower, which keeps resting boxes
        // on their face normal instead of flickering between axes.
        const float ranked = edgeAxis ? overlap * 1.05f + 1e-4f : overlap;
        if (ranked < bestRanked) {
            bestRanked = ranked;
            bestOverlap = overlap;
            bestAxis = distance < 0.f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(axesA[i], false) || !test(axesB[i], false)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(axesA[i], axesB[j]), true)) return false;
    if (!out) return true;
    out->normal = bestAxis;
    out->depth = bestOverlap;
    // The contact point is the mean of the corners of each box that lie inside
    // the other: the middle of the touching face for a box resting on another.
    glm::vec3 corners[8], sum(0.f);
    int count = 0;
    const float tolerance = bestOverlap + 1e-4f;
    BoxCorners(a, corners);
    for (const glm::vec3& c : corners)
        if (InsideBox(b, c, tolerance)) sum += c, ++count;
    BoxCorners(b, corners);
    for (const glm::vec3& c : corners)
        if (InsideBox(a, c, tolerance)) sum += c, ++count;
    out->point = count ? sum / static_cast<float>(count) : (a.center + b.center) * 0.5f;
    return true;
}

}  // namespace

void ClosestPointsOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                             const glm::vec3& q2, glm::vec3& onFirst, glm::vec3& onSecond) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kEpsilon && e <= kEpsilon) {
        onFirst = p1;
        onSecond = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    onFirst = p1 + d1 * s;
    onSecond = p2 + d2 * t;
}

bool Collide(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    if (a.IsRound() && b.IsRound()) return CollideRound(a, b, out);
    if (a.IsRound()) return CollideRoundBox(a, b, out);
    if (b.IsRound()) {
        if (!CollideRoundBox(b, a, out)) return false;
        if (out) out->normal = -out->normal;
        return true;
    }
    return CollideBoxes(a, b, out);
}

}  // namespace engine
