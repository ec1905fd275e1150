// The contact broad phase (sort-and-sweep) against the all-pairs check, on
// colliders scattered along a runner's track: a long, narrow strip.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/BroadPhase.h"

namespace {

// The seed is fixed, so both benchmarks get the same boxes for the same count and their times and
// pair counts can be compared.
std::vector<engine::Aabb> TrackColliders(size_t count) {
    std::mt19937 rng(42);
    // At 1000 boxes the strip holds one per 2 units of length on average, at 5000 one per 0.4,
    // while box edges run from 0.6 to 2, so overlaps along the track are common.
    std::uniform_real_distribution<float> across(-4.f, 4.f), along(0.f, 2000.f), half(0.3f, 1.f);
    std::vector<engine::Aabb> boxes;
    boxes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 c(across(rng), half(rng), along(rng));
        // One draw fills all three half extents, so each box is a cube.
        const glm::vec3 h(half(rng));
        boxes.push_back({c - h, c + h});
    }
    return boxes;
}

void BM_BroadPhaseSweep(benchmark::State& state) {
    const auto boxes = TrackColliders(static_cast<size_t>(state.range(0)));
    engine::BroadPhase broad;
    std::vector<engine::IndexPair> pairs;
    for (auto _ : state) {
        broad.FindPairs(boxes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    // Read after the loop, so this is the list as the last search left it.
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

void BM_BroadPhaseAllPairs(benchmark::State& state) {
    const auto boxes = TrackColliders(static_cast<size_t>(state.range(0)));
    std::vector<engine::IndexPair> pairs;
    for (auto _ : state) {
        engine::FindPairsAllPairs(boxes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

BENCHMARK(BM_BroadPhaseSweep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadPhaseAllPairs)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
