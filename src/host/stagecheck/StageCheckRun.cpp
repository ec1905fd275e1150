/*
 * Boots the game against a throwaway profile, loads and judges the stages one by one, and turns
 * the verdicts into printed lines and an exit code. RunStageCheck sets the asset roots, profile
 * folder, settings and random seed before the engine exists, since booting and loading come after
 * them. The report is gathered while the engine lives and printed once it is gone and console
 * logging is back on.
 */
#include "host/stagecheck/StageCheckRun.h"

#include <unistd.h>

#include <system_error>

#include "encounters/SO_StageConfigData.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "host/stagecheck/GameBoot.h"
#include "host/stagecheck/StageLoader.h"
#include "host/stagecheck/StageVerdict.h"

namespace Kestrun::StageCheck {
namespace {

// The same stages always build the same rows.
constexpr uint32_t kSeed = 1;

// A profile folder for the check alone, removed when it ends.
class ScratchProfileFolder {
  public:
    ScratchProfileFolder() {
        std::error_code ec;
        path_ =
            std::filesystem::temp_directory_path(ec) / ("kestrun-check-stages-" + std::to_string(::getpid()));
        // The process id keeps checks running side by side apart; clearing first drops what an
        // earlier process with the same id may have left.
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    ~ScratchProfileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder on its destruction while the other object still used it.
    ScratchProfileFolder(const ScratchProfileFolder&) = delete;
    ScratchProfileFolder& operator=(const ScratchProfileFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

CheckReport CheckStages(int first, int last) {
    CheckReport report;
    // Both ends are included; a `first` above `last` gives an empty report.
    for (int stage = first; stage <= last; ++stage) {
        const StageFacts facts = LoadStage(stage);
        const StageVerdict verdict = Judge(facts);
        report.lines.push_back(SummaryLine(facts, verdict));
        for (const std::string& f : verdict.failures) report.lines.push_back(FailureLine(stage, f));
        // Counts stages, not failures: a stage with three failures adds four lines but only one
        // here.
        if (!verdict.failures.empty()) ++report.failedStages;
    }
    return report;
}

int RunStageCheck(const std::filesystem::path& assets, std::ostream& out) {
    engine::Resources::SetRoots({assets});
    // Declared ahead of the engine's block, so the folder is removed only after the engine is
    // destroyed and the settings are closed.
    ScratchProfileFolder folder;
    engine::DataPaths::SetPersistent(folder.path());
    engine::Settings::Open(folder.path() / "settings.json");
    engine::Random::InitState(kSeed);
    // The summary is the output; what the game logs while building is
    // reported as a failure line of its stage.
    engine::Log::SetConsoleOutput(false);
    CheckReport report;
    int stages = 0;
    std::string bootProblem;
    {
        engine::Engine engine;
        bootProblem = BootToGameScene();
        const auto config = SO_StageConfigData::Load();
        stages = config ? config->totalWaveCount : 0;
        // After a failed boot no stage is loaded, and the report stays empty.
        if (bootProblem.empty()) report = CheckStages(1, stages);
    }
    engine::Settings::Close();
    engine::Log::SetConsoleOutput(true);
    // Tested before the stage count, so that a failed boot is reported as such even when the count
    // is 0 too.
    if (!bootProblem.empty()) {
        out << "the game does not start: " << bootProblem << '\n';
        return 1;
    }
    for (const std::string& line : report.lines) out << line << '\n';
    // Without this, an empty run would have no failed stages and answer 0 with "all 0 stages
    // pass".
    if (stages <= 0) {
        out << "no stages to check: the stage configuration counts " << stages << " waves\n";
        return 1;
    }
    out << (report.failedStages == 0
                ? "all " + std::to_string(stages) + " stages pass"
                : std::to_string(report.failedStages) + " of " + std::to_string(stages) + " stages fail")
        << '\n';
    out.flush();
    return report.failedStages == 0 ? 0 : 1;
}

}  // namespace Kestrun::StageCheck
