// Cost of the routine phases with many routines: each resumed once a frame, or
// skipped while their time has not come, and the churn of starting and stopping.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

namespace {

// Drives a RoutineScheduler directly, without an engine, to time resuming, skipping and start-stop
// churn. The address of this constant is the owner key for every routine, which lets one StopAll
// end them all; its value is not used. Items are routines, so rates are per routine.
const int kOwner = 0;

// Never finishes by itself, so the number of routines stays constant while frames are timed. It
// writes through the pointer on each pass, so the counter must outlive the last resume.
engine::Routine EveryFrame(int64_t* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

engine::Routine Sleeping() {
    // At 1/60 s an iteration this would take about 6e10 iterations to come due, so the loop
    // measures skipping alone.
    co_await engine::WaitForSeconds{1e9f};
}

void BM_RoutineResumeNextFrame(benchmark::State& state) {
    engine::RoutineScheduler scheduler;
    int64_t steps = 0;
    for (int64_t i = 0; i < state.range(0); ++i) scheduler.Start(&kOwner, EveryFrame(&steps));
    for (auto _ : state) {
        scheduler.ResumeEndOfFrame();
        scheduler.ResumeFrameWaiters();
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(10000);

void BM_RoutineSkipWaitingOnTime(benchmark::State& state) {
    engine::RoutineScheduler scheduler;
    for (int64_t i = 0; i < state.range(0); ++i) scheduler.Start(&kOwner, Sleeping());
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        // The clock moves before the phases run, so each iteration checks the waits against a new
        // time.
        scheduler.SetClock({time, time});
        scheduler.ResumeEndOfFrame();
        scheduler.ResumeFrameWaiters();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineSkipWaitingOnTime)->Arg(10000);

void BM_RoutineStartThenStopAll(benchmark::State& state) {
    engine::RoutineScheduler scheduler;
    int64_t steps = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) scheduler.Start(&kOwner, EveryFrame(&steps));
        // Empties the scheduler before the next iteration, so routines do not pile up; no resume
        // phase is called here.
        scheduler.StopAll(&kOwner);
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineStartThenStopAll)->Arg(10000);

}  // namespace
