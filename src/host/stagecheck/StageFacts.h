// What the stage checker reads off a stage once the game has built it: the
// units on the track with the flags that decide a fight, the finish lines,
// the point bars and the few tuning numbers a run depends on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/BattleEnums.h"

namespace Kestrun::StageCheck {

// A unit's part in a fight, copied from the enemy the game built.
struct FightFacts {
    int level = 1;
    int initialLevel = 1;
    bool canAttack = true;
    bool alwaysWin = false;
    bool alwaysDefeat = false;
    bool attacksWhenLow = true;
    bool pushesWhenLow = true;
    bool killsWhenLow = false;
    bool canGetExp = false;
    bool expIsAlways1 = false;
};

// How a jump pad throws the player: into the jump, the flash-strike jump, or
// onto the side wall to the left or right.
enum class PadMove { Jump, FlashStrike, WallRideLeft, WallRideRight };

struct UnitFacts {
    std::string name;
    E_UnitType type = E_UnitType::NONE;
    float x = 0.f, y = 0.f, z = 0.f;
    float halfWidth = 0.5f;               // sideways half-extent of its contact box
    float bottom = 0.f, top = 2.f;        // world heights of its contact box
    std::optional<float> slideHalfRange;  // set when it slides on a rail around x
    PadMove pad = PadMove::Jump;          // what touching it starts, for a jump pad
    FightFacts fight;
};

struct Point3 {
    float x = 0.f, y = 0.f, z = 0.f;
};

// A grind rail as the game runs it: its start box takes on a body that
// touches it, which then follows the curve at the run speed.
struct RailFacts {
    std::string name;
    float x = 0.f, z = 0.f;         // the start box's centre on the track
    float halfWidth = 4.2f;         // sideways half-extent of the start box
    float bottom = 0.f, top = 2.f;  // world heights of the start box
    float length = 0.f;             // of the curve, in world units
    float pathStep = 0.25f;         // of the curve's length between two points of `path`
    std::vector<Point3> path;       // world points of the curve from its start to its end
};

// A stretch without track: a body that touches the box starts to fall.
struct FallZoneFacts {
    float x = 0.f;
    float halfWidth = 4.2f;
    float zFrom = 0.f, zTo = 0.f;
    float bottom = 0.f, top = 1.8f;  // world heights: a body above the top passes over
};

struct PointBarFacts {
    float z = 0.f;
    float multiply = 1.f;
};

struct StageFacts {
    int stage = 0;
    int wave = 0;
    bool waveLoaded = false;
    std::vector<std::string> loadProblems;  // log lines and unresolved references
    std::vector<UnitFacts> units;           // every live enemy of the run but the boss and the lines
    std::optional<UnitFacts> boss;
    std::vector<float> finishLines;        // the line that starts the end game
    std::vector<float> finalAttackLines;   // the line that starts the climax
    std::vector<float> realLines;          // the line that ends the run
    std::vector<PointBarFacts> pointBars;  // along z
    std::optional<float> portalObjZ;       // where leaving the other dimension returns to (+ the offset)
    std::vector<float> wallRideEnds;       // along z: where a rider is taken off the wall
    std::vector<RailFacts> rails;          // along z of their start
    std::vector<FallZoneFacts> fallZones;  // along z
    int diamonds = 0;
    int startLevel = 1;
    float startX = 0.f, startZ = 0.f;
    float playerHalfWidth = 0.5f;
    float playerHeight = 2.f;
    float runSpeed = 25.f;
    float steerSpeed = 16.f;
    float moveMaxX = 4.f;
    float maxMultiplier = 4.5f;
};

}  // namespace Kestrun::StageCheck
