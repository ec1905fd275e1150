/*
 * Carries the player's level through the units between the two lines, one contact after another,
 * until the last unit or a death.
 */
#include "host/stagecheck/EndGameWalk.h"

#include <cmath>

#include "host/stagecheck/LevelRules.h"

namespace Kestrun::StageCheck {

EndGameResult WalkEndGame(const StageFacts& s, int level) {
    EndGameResult r;
    r.level = level;
    // Without exactly one of each line there is no stretch to walk: the level comes back
    // unchanged, with no fall.
    if (s.finishLines.size() != 1 || s.finalAttackLines.size() != 1) return r;
    const float from = s.finishLines[0], to = s.finalAttackLines[0];
    // The units are in order along z; the player stays on the centre line.
    for (const UnitFacts& u : s.units) {
        if (u.z <= from || u.z >= to) continue;
        // A sliding unit counts at its closest to the centre: x of 3 with a slide of 2 gives 1,
        // and a slide beyond x gives 0.
        const float dx = std::max(0.f, std::abs(u.x) - u.slideHalfRange.value_or(0.f));
        if (dx >= u.halfWidth + s.playerHalfWidth) continue;
        const ContactOutcome o = Contact(r.level, u.fight, LossRule::CanDie);
        r.level = o.level;
        if (o.dead) {
            r.fallZ = u.z;
            break;
        }
    }
    return r;
}

}  // namespace Kestrun::StageCheck
