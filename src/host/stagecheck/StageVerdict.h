// Whether a built stage can be played through: it loaded cleanly, its three
// finish lines come in their order, a boss stands before the first of them,
// the point bars stand in the end game with rising multipliers up to the
// configured maximum, every grind rail keeps its rider out of the fall zones
// and lets it off on the track, the best way down the track beats the boss,
// and from there the player lives through the end game to the last bar.
#pragma once

#include <string>
#include <vector>

#include "host/stagecheck/PathModel.h"
#include "host/stagecheck/StageFacts.h"

namespace Kestrun::StageCheck {

struct StageVerdict {
    PathResult path;
    std::vector<std::string> failures;  // empty when the stage passes
};

StageVerdict Judge(const StageFacts& stage);

// Fighters on the track: what is neither a finish line, the boss, a jump pad
// nor a portal.
int EnemyCount(const StageFacts& stage);

// "stage 7: length 412 m, 58 enemies, 96 diamonds, best level at the boss 240 vs boss 180"
std::string SummaryLine(const StageFacts& stage, const StageVerdict& verdict);
// "stage 7: FAIL <what>"
std::string FailureLine(int stage, const std::string& failure);

}  // namespace Kestrun::StageCheck
