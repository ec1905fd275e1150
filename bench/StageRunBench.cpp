// Headless frames of a run at its busiest: the run just started from the
// lobby, every enemy and diamond of the track alive and registered, the player
// running and steering through the first rows. Two stages are timed: the first
// one, and the shipped stage that registers the most enemies at its start
// (found by starting every wave once before timing).
//
//   ALSOFT_DRIVERS=null build/release/bench/kestrun_bench --benchmark_filter=StageRun
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "data/profile/User.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UITestDriver.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"

namespace {

namespace fs = std::filesystem;

// The profile the runs write goes to a folder of this process's own, removed
// when the benchmarks end.
class ScratchProfile {
  public:
    ScratchProfile()
        : folder_(fs::temp_directory_path() / ("kestrun_stage_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        engine::DataPaths::SetPersistent(folder_);
        Quillnest::Core::User::Unload();
    }
    ~ScratchProfile() {
        Quillnest::Core::User::Unload();
        engine::DataPaths::SetPersistent({});
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

  private:
    fs::path folder_;
};

ScratchProfile& Profile() {
    static ScratchProfile profile;
    return profile;
}

// An engine with the game scene loaded at `stage` and the run started from the
// lobby's start area.
std::unique_ptr<engine::Engine> StartRun(int stage) {
    Profile();
    auto engine = std::make_unique<engine::Engine>();
    engine->Service<engine::InputDevice>().SetScreenSize(540, 960);
    engine::SceneManager::LoadSceneNow("GameScene");
    Quillnest::Core::User::SetStage(stage);
    engine->Step(1.0 / 60.0);
    engine->Step(1.0 / 60.0);
    engine::ui::PressButton("LobbyCanvas/Lobby/StartArea");
    return engine;
}

void StopRun(std::unique_ptr<engine::Engine>& engine) {
    engine.reset();
    Kestrun::ObjectPoolingManager::ReleasePool();
    engine::Resources::ClearCache();
}

struct BusiestStage {
    int stage = 1;
    size_t enemies = 0;
};

// Starts each shipped wave once and keeps the one with the most registered enemies.
BusiestStage FindBusiestStage() {
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
    BusiestStage best;
    int waves = 1;
    for (int stage = 1; stage <= waves; ++stage) {
        auto engine = StartRun(stage);
        engine->Step(1.0 / 60.0);
        if (Kestrun::BattleManager* bm = Kestrun::BattleManager::Find()) {
            waves = bm->config().totalWaveCount;
            if (bm->enemies.size() > best.enemies) best = {stage, bm->enemies.size()};
        }
        StopRun(engine);
    }
    engine::Log::SetConsoleOutput(true);
    return best;
}

const BusiestStage& Busiest() {
    static const BusiestStage busiest = FindBusiestStage();
    return busiest;
}

// One iteration: 600 frames (ten seconds of the run) from the start area's press.
void RunTenSeconds(benchmark::State& state, int stage) {
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
    constexpr int kFrames = 600;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = StartRun(stage);
        auto& input = engine->Service<engine::InputDevice>();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            // Weave across the lanes so contacts, kills and losses all happen.
            if (i % 90 == 0) input.PressKey(engine::KeyCode::RightArrow);
            if (i % 90 == 45) {
                input.ReleaseKey(engine::KeyCode::RightArrow);
                input.PressKey(engine::KeyCode::LeftArrow);
            }
            if (i % 90 == 89) input.ReleaseKey(engine::KeyCode::LeftArrow);
            engine->Step(1.0 / 60.0);
        }
        state.PauseTiming();
        StopRun(engine);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    engine::Log::SetConsoleOutput(true);
}

void BM_StageRunFirstTenSeconds(benchmark::State& state) {
    RunTenSeconds(state, 1);
    state.SetLabel("stage 1; items = frames");
}
BENCHMARK(BM_StageRunFirstTenSeconds)->Unit(benchmark::kMillisecond);

void BM_StageRunBusiestTenSeconds(benchmark::State& state) {
    const BusiestStage& busiest = Busiest();
    RunTenSeconds(state, busiest.stage);
    state.SetLabel("stage " + std::to_string(busiest.stage) + ", " + std::to_string(busiest.enemies) +
                   " enemies; items = frames");
}
BENCHMARK(BM_StageRunBusiestTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
