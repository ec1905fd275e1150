// Where a body starts to fall: a body whose box reaches into a fall zone's
// box, on the track over a stretch without track, is handed to physics and
// falls to its death.
#pragma once

#include "host/stagecheck/StageFacts.h"

namespace Kestrun::StageCheck {

// The fall zone a body with its centre at x, z and its feet at y touches, if any.
const FallZoneFacts* FallZoneAt(const StageFacts& stage, float x, float y, float z);

}  // namespace Kestrun::StageCheck
