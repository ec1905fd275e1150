// Headless frames of a run at its busiest: the run just started from the
// lobby, every enemy and diamond of the track alive and registered, the player
// running and steering through the first rows. Two stages are timed: the first
// one, and the shipped stage that registers the most enemies at its start.
// Frames per CPU-second are the items per second. The busiest stage is timed
// once more without the frame that builds its run.
//
//   ALSOFT_DRIVERS=null build/release/bench/kestrun_bench --benchmark_filter=StageRun
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BusiestStage.h"
#include "engine/input/KeyCode.h"

namespace {

// One iteration: 600 frames (ten seconds of the run) from the start area's press.
// With `timeRunStart` false the frame in which the press builds the run (its
// templates read, its pools filled) is left out of the time, so the figure is
// that of the simulation alone.
void RunTenSeconds(benchmark::State& state, int stage, bool timeRunStart = true) {
    stage_bench::UseShippedGame();
    constexpr int kFrames = 600;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        auto& input = engine->Service<engine::InputDevice>();
        input.SetScreenSize(540, 960);
        stage_bench::LoadStage(stage);
        engine->Step(1.0 / 60.0);
        engine->Step(1.0 / 60.0);
        stage_bench::PressStart();
        if (!timeRunStart) engine->Step(1.0 / 60.0);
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
        stage_bench::ReleaseRun();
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
    const stage_bench::Busiest& busiest = stage_bench::BusiestStage();
    RunTenSeconds(state, busiest.stage);
    state.SetLabel("stage " + std::to_string(busiest.stage) + ", " + std::to_string(busiest.enemies) +
                   " enemies; items = frames");
}
BENCHMARK(BM_StageRunBusiestTenSeconds)->Unit(benchmark::kMillisecond);

void BM_StageRunBusiestTenSecondsAfterItsStart(benchmark::State& state) {
    const stage_bench::Busiest& busiest = stage_bench::BusiestStage();
    RunTenSeconds(state, busiest.stage, false);
    state.SetLabel("stage " + std::to_string(busiest.stage) + ", " + std::to_string(busiest.enemies) +
                   " enemies, the run's first frame untimed; items = frames");
}
BENCHMARK(BM_StageRunBusiestTenSecondsAfterItsStart)->Unit(benchmark::kMillisecond);

}  // namespace
