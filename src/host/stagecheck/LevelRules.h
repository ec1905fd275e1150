// The level arithmetic of one contact between the player and a unit, as the
// player's contact handling and the battle manager's kill counting apply it:
// a win when the level is at least the unit's, the blow of the unit's own
// design level, the kill point the battle manager adds, and the damage of a
// loss during the run (where the player is kept alive at level 1).
#pragma once

#include "host/stagecheck/StageFacts.h"

namespace Kestrun {
class Enemy;
}

namespace Kestrun::StageCheck {

FightFacts FightFactsOf(const Enemy& enemy);

// What a kill of this unit adds to the player's level.
int KillPoint(const FightFacts& unit);

struct ContactOutcome {
    int level = 1;        // the player's level afterwards
    bool killed = false;  // the unit died
    bool hurt = false;    // the player lost levels
    bool dead = false;    // the player died (only where it can: in the end game)
};

// When a loss can kill: during the run the player is kept alive at level 1,
// from the end game on it dies at level 0.
enum class LossRule { KeptAlive, CanDie };

// One contact for a player at `level` not inside its invincible time.
ContactOutcome Contact(int level, const FightFacts& unit, LossRule rule = LossRule::KeptAlive);

}  // namespace Kestrun::StageCheck
