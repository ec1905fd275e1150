/*
 * Judges the facts of one stage and words the result. Judge runs the checks in a fixed order, and
 * each appends readable sentences to one failure list, so a single pass can report several
 * problems. The layout checks come first; then the best level at the boss is worked out, and the
 * level left after that fight is what the end game is walked with. Checks that compare against a
 * line first make sure there is exactly one, so a missing line is not indexed. The remaining
 * functions turn facts and verdict into output text.
 */
#include "host/stagecheck/StageVerdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "encounters/WaveInfo.h"
#include "host/stagecheck/EndGameWalk.h"
#include "host/stagecheck/FallZones.h"
#include "host/stagecheck/LevelRules.h"
#include "host/stagecheck/RailRide.h"
#include "run/BattleManager.h"

namespace Kestrun::StageCheck {
namespace {

// Multipliers are cut to one decimal, so the last bar may fall short of the
// maximum by less than a tenth.
constexpr float kMultiplierSlack = 0.1f;

// Used for every coordinate in the messages, heights and sideways distances included. Values less
// than a tenth apart can print alike although the checks tell them apart.
std::string Metres(float z) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", z);
    return buf;
}

// The %g format drops trailing zeros: 4.5 prints as x4.5 and 2 as x2.
std::string Mult(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%g", m);
    return buf;
}

// Counts first and compares positions only when all three kinds occur exactly once, because the
// comparison reads element 0 of each list.
void CheckLines(const StageFacts& s, std::vector<std::string>& out) {
    const struct {
        const char* what;
        const std::vector<float>& zs;
    } kinds[] = {
        {"finish line", s.finishLines}, {"climax line", s.finalAttackLines}, {"goal line", s.realLines}};
    bool one = true;
    for (const auto& k : kinds) {
        if (k.zs.size() != 1) {
            out.push_back("expected one " + std::string(k.what) + ", found " + std::to_string(k.zs.size()));
            one = false;
        }
    }
    if (!one) return;
    const float a = s.finishLines[0], b = s.finalAttackLines[0], c = s.realLines[0];
    // Both comparisons are strict, so two lines at the same z fail. Negating the whole condition
    // makes a position that is not a number fail too.
    if (!(a < b && b < c))
        out.push_back("the finish lines are out of order along the track: finish line at z " + Metres(a) +
                      ", climax line at z " + Metres(b) + ", goal line at z " + Metres(c));
}

void CheckBoss(const StageFacts& s, std::vector<std::string>& out) {
    if (!s.boss) {
        out.push_back("the wave has no boss");
        return;
    }
    // A boss exactly on the line counts as past it. When the number of finish lines is wrong,
    // CheckLines has already said so and this test is skipped.
    if (s.finishLines.size() == 1 && s.boss->z >= s.finishLines[0])
        out.push_back("the boss at z " + Metres(s.boss->z) + " stands past the finish line at z " +
                      Metres(s.finishLines[0]));
}

void CheckBars(const StageFacts& s, std::vector<std::string>& out) {
    if (s.pointBars.empty()) {
        out.push_back("the wave has no point bars");
        return;
    }
    if (s.finishLines.size() == 1 && s.finalAttackLines.size() == 1) {
        const float from = s.finishLines[0], to = s.finalAttackLines[0];
        for (const PointBarFacts& bar : s.pointBars) {
            // Both ends are excluded, so a bar standing on either line is a failure. Only the
            // first stray bar is reported.
            if (bar.z <= from || bar.z >= to) {
                out.push_back("a point bar at z " + Metres(bar.z) +
                              " is outside the end game run (after the finish line at z " + Metres(from) +
                              ", before the climax line at z " + Metres(to) + ")");
                break;
            }
        }
    }
    // Compares neighbours, which relies on the bars being sorted by z, as ReadBattle leaves them.
    // Equal values fail as well: 1, 1.2, 1.2 is reported at the third bar.
    for (size_t i = 1; i < s.pointBars.size(); ++i) {
        if (s.pointBars[i].multiply <= s.pointBars[i - 1].multiply) {
            out.push_back("the point bar multipliers do not rise along the track: " +
                          Mult(s.pointBars[i - 1].multiply) + " then " + Mult(s.pointBars[i].multiply) +
                          " at z " + Metres(s.pointBars[i].z));
            break;
        }
    }
    const float last = s.pointBars.back().multiply;
    // The slack holds in both directions. With a maximum of 4.5, a last bar of 4.45 passes, while
    // 4.3 and 4.7 fail.
    if (std::abs(last - s.maxMultiplier) >= kMultiplierSlack)
        out.push_back("the last point bar is " + Mult(last) + ", not the maximum multiplier " +
                      Mult(s.maxMultiplier));
}

// The best player, past the boss, reaches the last point bar alive.
void CheckEndGame(const StageFacts& s, int level, std::vector<std::string>& out) {
    const EndGameResult end = WalkEndGame(s, level);
    // No fall position means the player got through, so there is nothing to compare.
    if (!end.fallZ) return;
    for (const PointBarFacts& bar : s.pointBars) {
        // The bars are in track order, so the first one beyond the fall is the nearest one missed.
        // A fall after the last bar is no failure.
        if (bar.z > *end.fallZ) {
            out.push_back("the point bars cannot all be reached: at level " + std::to_string(level) +
                          " after the boss the player falls in the end game at z " + Metres(*end.fallZ) +
                          ", before the point bar " + Mult(bar.multiply) + " at z " + Metres(bar.z));
            return;
        }
    }
}

// Every rail, ridden from the middle of its start, keeps the rider out of
// the fall zones and lets it off on the track.
void CheckRails(const StageFacts& s, std::vector<std::string>& out) {
    for (const RailFacts& rail : s.rails) {
        const std::string at = "the grind rail at z " + Metres(rail.z);
        if (rail.path.empty()) {
            out.push_back(at + " has no curve to ride");
            continue;
        }
        // The ride starts at the rail's own x and z, at height 0.
        const std::vector<RidePoint> ride = RideFrom(rail, {rail.x, 0.f, rail.z}, s.runSpeed);
        for (const RidePoint& p : ride) {
            // One fall zone per rail is enough. The break leaves only this loop, so the point
            // where the rail lets the rider off is still checked.
            if (const FallZoneFacts* fall = FallZoneAt(s, p.x, p.y, p.z)) {
                out.push_back(at + " carries the player into the fall zone from z " + Metres(fall->zFrom) +
                              " to " + Metres(fall->zTo) + ", at z " + Metres(p.z) + " " + Metres(p.y) +
                              " up");
                break;
            }
        }
        const RidePoint& off = LetOff(ride);
        // Picks the lane the rail belongs to, with the halfway point as the border. If the other
        // dimension lay at x 100, a rail at 98 would be measured from 100 and a rail at 3 from 0.
        const float centre =
            rail.x > WaveInfo::anotherDimensionPosX * 0.5f ? WaveInfo::anotherDimensionPosX : 0.f;
        // The small margin absorbs float rounding at the lane edge: with a reach of 4, an offset
        // of 4.0005 passes and 4.01 does not.
        if (std::abs(off.x - centre) > s.moveMaxX + 1e-3f)
            out.push_back(at + " lets the player off the track at z " + Metres(off.z) + ", x " +
                          Metres(off.x - centre) + " from the middle (the lane reaches " +
                          Metres(s.moveMaxX) + ")");
    }
}

// A tie goes to the player, and a boss marked alwaysWin is beaten at any level.
bool Beats(int level, const UnitFacts& boss) {
    return boss.fight.alwaysWin || level >= boss.fight.level;
}

}  // namespace

StageVerdict Judge(const StageFacts& s) {
    StageVerdict v;
    if (!s.waveLoaded)
        v.failures.push_back("the wave " + std::string(BattleManager::kWavePathPrefix) +
                             std::to_string(s.wave) + " did not load");
    // Each load problem is a failure by itself, so one logged warning fails a stage that otherwise
    // plays through.
    for (const std::string& p : s.loadProblems) v.failures.push_back(p);
    // Without a wave the checks below would only repeat that its lines, boss and bars are absent.
    if (!s.waveLoaded) return v;
    CheckLines(s, v.failures);
    CheckBoss(s, v.failures);
    CheckBars(s, v.failures);
    CheckRails(s, v.failures);
    if (s.boss) {
        v.path = BestLevelAtBoss(s);
        if (!v.path.bossReached)
            v.failures.push_back("no way down the track reaches the boss");
        else if (!Beats(v.path.bestLevel, *s.boss))
            v.failures.push_back("the boss cannot be beaten: the best level at the boss is " +
                                 std::to_string(v.path.bestLevel) + ", the boss is " +
                                 std::to_string(s.boss->fight.level));
        else
            CheckEndGame(s, Contact(v.path.bestLevel, s.boss->fight).level, v.failures);
    }
    return v;
}

// Lists the types that are not fighters; a type added to the enum later counts as an enemy until
// it is named here.
int EnemyCount(const StageFacts& s) {
    return static_cast<int>(std::count_if(s.units.begin(), s.units.end(), [](const UnitFacts& u) {
        switch (u.type) {
            case E_UnitType::E_JUMPPAD:
            case E_UnitType::E_PORTAL:
            case E_UnitType::E_PORTAL_OUT:
            case E_UnitType::E_FINISHLINE:
            case E_UnitType::E_BOSS:
            case E_UnitType::PLAYER:
                return false;
            default:
                return true;
        }
    }));
}

std::string SummaryLine(const StageFacts& s, const StageVerdict& v) {
    // Starting from the player's z keeps the length from going negative and makes it 0 when no
    // line was found. From z 5 to a furthest line at 417.4 it prints 412.
    float end = s.startZ;
    for (const auto* zs : {&s.finishLines, &s.finalAttackLines, &s.realLines})
        for (float z : *zs) end = std::max(end, z);
    const long length = std::lround(end - s.startZ);
    return "stage " + std::to_string(s.stage) + ": length " + std::to_string(length) + " m, " +
           std::to_string(EnemyCount(s)) + " enemies, " + std::to_string(s.diamonds) +
           " diamonds, best level at the boss " +
           (v.path.bossReached ? std::to_string(v.path.bestLevel) : "-") + " vs boss " +
           (s.boss ? std::to_string(s.boss->fight.level) : "-");
}

std::string FailureLine(int stage, const std::string& failure) {
    return "stage " + std::to_string(stage) + ": FAIL " + failure;
}

}  // namespace Kestrun::StageCheck
