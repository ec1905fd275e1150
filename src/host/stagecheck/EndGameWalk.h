// The end game after the boss: past the finish line the player is moved to
// the centre of the track and runs through what stands there up to the climax
// line, with the point bars on the way; a loss can now kill it.
#pragma once

#include <optional>

#include "host/stagecheck/StageFacts.h"

namespace Kestrun::StageCheck {

struct EndGameResult {
    int level = 0;               // the level at the climax line, or at the fall
    std::optional<float> fallZ;  // where the player died, if it did
};

// From the finish line on, for a player arriving at `level`. Needs one
// finish line and one climax line.
EndGameResult WalkEndGame(const StageFacts& stage, int level);

}  // namespace Kestrun::StageCheck
