// The rail curve on the per-frame path: a rider evaluates its rail once a
// frame; the curve is built once per rail (and again only when it moves).
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/glm.hpp>

#include "kit/spline/CatmullRomSpline.h"

namespace {

using Quillnest::Util::CatmullRomSpline;

std::vector<glm::vec3> Rail(int points) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i)
        out.push_back({(i % 3 - 1) * 1.8f, 1.f + (i % 2) * 2.f, 12.f * static_cast<float>(i)});
    return out;
}

void BM_SplineEvaluate(benchmark::State& state) {
    const CatmullRomSpline s(Rail(static_cast<int>(state.range(0))));
    float pct = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Evaluate(pct));
        pct += 0.0137f;
        if (pct > 1.f) pct -= 1.f;
    }
}
BENCHMARK(BM_SplineEvaluate)->Arg(5)->Arg(20)->Arg(100);

void BM_SplineBuild(benchmark::State& state) {
    const std::vector<glm::vec3> points = Rail(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CatmullRomSpline(points).Length());
}
BENCHMARK(BM_SplineBuild)->Arg(5)->Arg(20)->Arg(100);

}  // namespace
