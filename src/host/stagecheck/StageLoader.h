// Builds one stage the way a run does: the game scene opened with the stage
// number on the profile, stepped for a few frames so that every object of the
// wave has started (duplicators have built their rows, the bar generator its
// bars, rails have placed their sliders), and the facts read off what the game
// built. Needs a live engine, the asset roots and an open profile.
#pragma once

#include "host/stagecheck/StageFacts.h"

namespace Kestrun::StageCheck {

StageFacts LoadStage(int stage);

}  // namespace Kestrun::StageCheck
