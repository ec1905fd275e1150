// `kestrun --check-stages`: builds every stage of the stage configuration in
// turn, prints one summary line per stage and one line per failure, and
// answers 0 only when every stage passes.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Kestrun::StageCheck {

struct CheckReport {
    std::vector<std::string> lines;
    int failedStages = 0;
};

// Stages `first`..`last`; needs a live engine, the asset roots and a profile.
CheckReport CheckStages(int first, int last);

// The whole check on the assets at `assets`, with a profile and settings in a
// scratch folder of its own (the player's progress is never touched).
int RunStageCheck(const std::filesystem::path& assets, std::ostream& out);

}  // namespace Kestrun::StageCheck
