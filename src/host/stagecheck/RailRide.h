// The body's way along a grind rail as the player's rail ride moves it:
// taken on where it touched the rail's start, it is drawn onto the curve
// over the first metre and a half, then set on the curve as the distance
// along it grows at the run speed, without steering, until it is two and a
// half metres short of the curve's end. There it hops off: on at 0.9 of the
// run speed, sinking to the track over 0.7 s, steering again.
#pragma once

#include <vector>

#include "host/stagecheck/StageFacts.h"
#include "run/Player.h"

namespace Kestrun::StageCheck {

struct RideSettings {
    float startDistance = Player::kGrindStartDistance;
    float endMargin = Player::kGrindEndMargin;
    float enterLerpLength = Player::_grindEnterLerpLength;
    float exitSeconds = Player::_grindExitDuration;
    float exitForwardRate = 0.9f;   // of the run speed, on the hop off
    float exitStepSeconds = 0.02f;  // between two points of the hop off
};

struct RidePoint {
    float x = 0.f, y = 0.f, z = 0.f;
    float seconds = 0.f;  // since the body was taken on
    bool onRail = true;   // false on the hop off, where the player steers again
};

// From the body's place when the rail took it on to the end of the hop off;
// never empty (a curve too short to ride is hopped off at once).
std::vector<RidePoint> RideFrom(const RailFacts& rail, Point3 entry, float runSpeed,
                                const RideSettings& settings = {});

// The point where the ride passes `z` (between two points, in proportion),
// or its first or last point before or past it.
RidePoint RideAt(const std::vector<RidePoint>& ride, float z);

// The last point still on the rail: where the hop off starts.
const RidePoint& LetOff(const std::vector<RidePoint>& ride);

}  // namespace Kestrun::StageCheck
