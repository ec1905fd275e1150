// Headless frames of the first wave at its busiest: the run just started from
// the lobby, every enemy and diamond of the track alive and registered, the
// player running and steering through the first rows.
//
//   ALSOFT_DRIVERS=null build/release/bench/kestrun_bench --benchmark_filter=StageRun
#include <benchmark/benchmark.h>

#include <memory>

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

// One iteration: 600 frames (ten seconds of the run) from the start area's press.
void BM_StageRunFirstTenSeconds(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
    constexpr int kFrames = 600;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        auto& input = engine->Service<engine::InputDevice>();
        input.SetScreenSize(540, 960);
        engine::SceneManager::LoadSceneNow("GameScene");
        engine->Step(1.0 / 60.0);
        engine->Step(1.0 / 60.0);
        engine::ui::PressButton("LobbyCanvas/Lobby/StartArea");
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
        engine.reset();
        Kestrun::ObjectPoolingManager::ReleasePool();
        engine::Resources::ClearCache();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetLabel("items = frames");
    engine::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_StageRunFirstTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
