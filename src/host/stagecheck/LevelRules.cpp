/*
 * Works out what one contact between the player and a unit does to the player's level, on plain
 * facts copied from the enemy. Contact first settles the player's blow and its reward, then the
 * unit's answer, using the level already raised by the kill.
 */
#include "host/stagecheck/LevelRules.h"

#include <algorithm>

#include "encounters/Enemy.h"
#include "run/Player.h"

namespace Kestrun::StageCheck {

FightFacts FightFactsOf(const Enemy& e) {
    FightFacts f;
    f.level = e.level;
    f.initialLevel = e.initialLevel;
    f.canAttack = e.isPlayerCanAttackThis;
    f.alwaysWin = e.isAlwaysPlayerWinThis;
    f.alwaysDefeat = e.isAlwaysPlayerDefeatThis;
    f.attacksWhenLow = e.isThisAttacksMeWhenMyLevelIsLow;
    f.pushesWhenLow = e.isThisPushesMeWhenMyLevelIsLow;
    f.killsWhenLow = e.isThisKillsMeWhenMyLevelIsLow;
    f.canGetExp = e.isCanGetExp;
    f.expIsAlways1 = e.isExpIsAlways1;
    return f;
}

int KillPoint(const FightFacts& u) {
    if (!u.canGetExp) return 0;
    return u.expIsAlways1 ? 1 : u.initialLevel;
}

// A tie goes to the player: level 5 against a unit of level 5 and initial level 5 kills it and
// leaves the player at 10, if it gives its full experience.
ContactOutcome Contact(int level, const FightFacts& u, LossRule rule) {
    ContactOutcome out;
    out.level = level;
    int unitLevel = u.level;
    const bool win = u.alwaysWin || level >= unitLevel;
    if (win && u.canAttack) {
        // The blow is the unit's own design level.
        const int taken = std::min(unitLevel, u.initialLevel);
        // A unit raised above its initial level survives one blow: level 8 with initial level 3 is
        // left at 5.
        unitLevel -= taken;
        if (unitLevel <= 0) {
            out.killed = true;
            out.level += KillPoint(u);
        }
    }
    if (win && u.alwaysWin) return out;
    // A unit marked as always defeating the player counts as a loss even after it was beaten
    // above.
    const bool loss = u.alwaysDefeat || out.level < unitLevel;
    if (!loss) return out;
    int damage = 0;
    if (u.killsWhenLow)
        damage = u.initialLevel;
    else if (u.attacksWhenLow)
        damage = Player::kFixedContactDamage;
    if (damage > 0) {
        out.hurt = true;
        // The damage is capped at the level held, so it never goes below 0: level 4 hit for 7
        // drops to 0, then is put back to 1 under KeptAlive or marked dead otherwise.
        out.level -= std::min(out.level, damage);
        if (out.level <= 0) {
            if (rule == LossRule::KeptAlive)
                out.level = 1;
            else
                out.dead = true;
        }
    }
    return out;
}

}  // namespace Kestrun::StageCheck
