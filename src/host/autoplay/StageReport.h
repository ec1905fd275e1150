// What the autoplay bot writes about each stage it played: one JSON line per
// stage, the figures of the stage's final attempt.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Kestrun::Autoplay {

struct StageRecord {
    int stage = 0;
    int wave = 0;
    bool cleared = false;
    int attempts = 0;
    int frames = 0;
    double gameSeconds = 0.0;
    int level = 0;
    int kills = 0;
    int diamonds = 0;
    double multiplier = 1.0;
    int coinsBefore = 0;
    int coinsAfter = 0;
    int deaths = 0;  // deaths over all of the stage's attempts
};

// One line, keys in a fixed order, numbers rounded so equal runs give equal bytes.
std::string StageLine(const StageRecord& record);

// Writes every line so far to `path` in one atomic replace; false (logged) on failure.
bool WriteStageReport(const std::filesystem::path& path, const std::vector<StageRecord>& records);

}  // namespace Kestrun::Autoplay
