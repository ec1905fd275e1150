/*
 * Finds the first fall zone in the stage's list that the player's box overlaps, or null.
 */
#include "host/stagecheck/FallZones.h"

#include <cmath>

namespace Kestrun::StageCheck {

const FallZoneFacts* FallZoneAt(const StageFacts& s, float x, float y, float z) {
    for (const FallZoneFacts& f : s.fallZones) {
        // Both z ends count as inside, while a body just touching a side, the top or the bottom is
        // clear.
        if (z < f.zFrom || z > f.zTo) continue;
        if (std::abs(x - f.x) >= f.halfWidth + s.playerHalfWidth) continue;
        if (y < f.top && y + s.playerHeight > f.bottom) return &f;
    }
    return nullptr;
}

}  // namespace Kestrun::StageCheck
