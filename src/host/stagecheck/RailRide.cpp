/*
 * Turns a grind rail into a list of timed points that can be looked up by z. RideFrom samples the
 * curve while the body is held, then appends the hop off, so the held points come first and the
 * free ones after. RideAt and LetOff rely on that order.
 */
#include "host/stagecheck/RailRide.h"

#include <algorithm>
#include <cmath>

namespace Kestrun::StageCheck {
namespace {

Point3 Lerp(Point3 a, Point3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The curve's point `distance` along it.
Point3 CurveAt(const RailFacts& rail, float distance) {
    if (rail.path.empty()) return {rail.x, 0.f, rail.z};
    if (rail.pathStep <= 0.f || rail.path.size() == 1) return rail.path.front();
    const float at = std::clamp(distance / rail.pathStep, 0.f, static_cast<float>(rail.path.size() - 1));
    // Stopping at the second last point keeps i + 1 in range. With five points 0.25 apart,
    // distance 0.6 gives at = 2.4, 0.4 of the way from point 2 to 3; distance 9 is clamped to 4
    // and gives point 3 with share 1, the curve's end.
    const size_t i = std::min(static_cast<size_t>(at), rail.path.size() - 2);
    return Lerp(rail.path[i], rail.path[i + 1], at - static_cast<float>(i));
}

}  // namespace

std::vector<RidePoint> RideFrom(const RailFacts& rail, Point3 entry, float runSpeed,
                                const RideSettings& cfg) {
    std::vector<RidePoint> out;
    const float speed = std::max(runSpeed, 1e-3f);
    const float step = rail.pathStep > 0.f ? rail.pathStep : 0.25f;
    const float end = rail.length - cfg.endMargin;
    for (float d = cfg.startDistance; d < end; d += step) {
        const Point3 q = CurveAt(rail, d);
        // With an enter length of 1.5, the point at d = 0.6 lies 0.4 of the way from the entry to
        // the curve.
        const float drawn = cfg.enterLerpLength > 0.f ? std::clamp(d / cfg.enterLerpLength, 0.f, 1.f) : 1.f;
        const Point3 p = d < cfg.enterLerpLength ? Lerp(entry, q, drawn) : q;
        out.push_back({p.x, p.y, p.z, (d - cfg.startDistance) / speed, true});
    }
    // A curve too short for the loop still gets one held point, which the hop off starts from and
    // LetOff returns.
    if (out.empty()) out.push_back({entry.x, entry.y, entry.z, 0.f, true});
    const RidePoint off = out.back();
    // Rounding up and then dividing the whole time evenly makes the last point land exactly at
    // exitSeconds with height 0: 0.05 s at 0.02 s gives three steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(cfg.exitSeconds / cfg.exitStepSeconds)));
    for (int k = 1; k <= steps; ++k) {
        const float t = cfg.exitSeconds * static_cast<float>(k) / static_cast<float>(steps);
        const float share = cfg.exitSeconds > 0.f ? t / cfg.exitSeconds : 1.f;
        out.push_back(
            {off.x, off.y * (1.f - share), off.z + speed * cfg.exitForwardRate * t, off.seconds + t, false});
    }
    return out;
}

RidePoint RideAt(const std::vector<RidePoint>& ride, float z) {
    if (ride.empty()) return {};
    if (z <= ride.front().z) return ride.front();
    for (size_t i = 1; i < ride.size(); ++i) {
        const RidePoint& a = ride[i - 1];
        const RidePoint& b = ride[i];
        if (b.z < z) continue;
        // Points at nearly the same z would divide by almost zero, so the later one is taken
        // whole.
        const float t = b.z - a.z > 1e-6f ? (z - a.z) / (b.z - a.z) : 1.f;
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, z, a.seconds + (b.seconds - a.seconds) * t,
                a.onRail && b.onRail};
    }
    return ride.back();
}

// The result refers into `ride`, which must not be empty and must outlive it.
const RidePoint& LetOff(const std::vector<RidePoint>& ride) {
    auto it = std::find_if(ride.begin(), ride.end(), [](const RidePoint& p) { return !p.onRail; });
    return it == ride.begin() ? ride.front() : *std::prev(it);
}

}  // namespace Kestrun::StageCheck
