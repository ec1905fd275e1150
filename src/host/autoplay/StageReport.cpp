/*
 * Turns stage records into JSON text, one object per line, and saves the whole list at once.
 */
#include "host/autoplay/StageReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace Kestrun::Autoplay {

namespace {

// The second argument is the number of steps per unit: with 1000, 12.34567 becomes 12346 and then
// 12.346.
double Rounded(double value, double steps) {
    return std::round(value * steps) / steps;
}

}  // namespace

std::string StageLine(const StageRecord& r) {
    // The ordered type keeps keys as inserted, so the order of the assignments below is the order
    // in the line; the plain json type would sort them by name.
    nlohmann::ordered_json line;
    line["stage"] = r.stage;
    line["wave"] = r.wave;
    line["outcome"] = r.cleared ? "cleared" : "failed";
    line["attempts"] = r.attempts;
    line["frames"] = r.frames;
    line["game_seconds"] = Rounded(r.gameSeconds, 1000.0);
    line["level"] = r.level;
    line["kills"] = r.kills;
    line["diamonds"] = r.diamonds;
    line["multiplier"] = Rounded(r.multiplier, 100.0);
    line["coins_before"] = r.coinsBefore;
    line["coins_after"] = r.coinsAfter;
    line["deaths"] = r.deaths;
    return line.dump();
}

bool WriteStageReport(const std::filesystem::path& path, const std::vector<StageRecord>& records) {
    std::string text;
    // The write replaces the file, so the text is rebuilt from all records each time.
    for (const StageRecord& r : records) text += StageLine(r) + "\n";
    if (engine::AtomicFile::Write(path, text)) return true;
    engine::Log::Error("[Autoplay] the report could not be written to " + path.string());
    return false;
}

}  // namespace Kestrun::Autoplay
