// Nearest-object queries on the point quadtree next to a brute-force scan of all
// points (and next to Boost.Geometry's R-tree when Boost is available). The
// quadtree answers from one deepest cell only, so it trades exactness near cell
// borders for speed; the other two give the true nearest point.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Random.h"
#include "kit/quadtree/PointTree.h"

#ifdef KESTRUN_HAVE_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#endif

namespace {

using Quillnest::Util::Quadtree::PointTree;

// Compares ways to find a near point, and times building the quadtree on its own. Points come from
// seed 1 and queries from seed 2 in every benchmark that uses them, so for a given size the
// searches face the same work. Data and search structures are prepared before the timed loop,
// except in the build benchmark, where construction is the thing measured. A point's index serves
// as its stored value, which makes the answers comparable.
constexpr float kWorldSize = 1000.f;
// A power of two keeps the wrap of q cheap, and the cycle stays unbroken even if q overflows.
constexpr size_t kQueryCount = 1024;

std::vector<glm::vec2> RandomPoints(size_t count, uint32_t seed) {
    engine::RandomSource random(seed);
    std::vector<glm::vec2> points(count);
    // Braces evaluate left to right, so x is drawn before y and the sequence does not depend on
    // the compiler.
    for (auto& p : points) p = {random.Range(0.f, kWorldSize), random.Range(0.f, kWorldSize)};
    return points;
}

// About 25 points per deepest cell for both sizes: depth 6 has 1,024 cells,
// depth 7 has 4,096.
int DepthFor(size_t count) {
    // By those cell counts, 10'000 points average about 10 a cell and 100'000 about 24. Any larger
    // size also gets depth 7, with fuller cells.
    return count <= 10'000 ? 6 : 7;
}

void BM_PointTreeNearest(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const auto points = RandomPoints(count, 1);
    const auto queries = RandomPoints(kQueryCount, 2);
    PointTree<int> tree({kWorldSize * 0.5f, kWorldSize * 0.5f}, {kWorldSize, kWorldSize}, DepthFor(count));
    for (size_t i = 0; i < count; ++i) tree.Add(static_cast<int>(i), points[i]);

    size_t q = 0;
    for (auto _ : state) {
        // Reset for each query, so an index left from the previous one cannot pass for an answer.
        int found = -1;
        benchmark::DoNotOptimize(tree.TryGetNearby(queries[q++ % kQueryCount], found));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointTreeNearest)->Arg(10'000)->Arg(100'000);

void BM_BruteForceNearest(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const auto points = RandomPoints(count, 1);
    const auto queries = RandomPoints(kQueryCount, 2);

    size_t q = 0;
    for (auto _ : state) {
        const glm::vec2 query = queries[q++ % kQueryCount];
        size_t best = 0;
        // Squared distances are never negative, so -1 marks that no point has been looked at and
        // the first one is taken whatever its distance.
        float bestDistance = -1.f;
        for (size_t i = 0; i < count; ++i) {
            const glm::vec2 d = points[i] - query;
            // The root is left out because it does not change the order: offsets (3, 4) and (0, 6)
            // give 25 and 36, just as 5 is less than 6.
            const float distance = d.x * d.x + d.y * d.y;
            if (bestDistance < 0.f || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceNearest)->Arg(10'000)->Arg(100'000);

void BM_PointTreeBuild(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const auto points = RandomPoints(count, 1);
    for (auto _ : state) {
        // Declared inside the loop, so allocation and destruction of the tree count towards the
        // time along with the adds.
        PointTree<int> tree({kWorldSize * 0.5f, kWorldSize * 0.5f}, {kWorldSize, kWorldSize},
                            DepthFor(count));
        for (size_t i = 0; i < count; ++i) tree.Add(static_cast<int>(i), points[i]);
        benchmark::DoNotOptimize(tree.Count());
    }
    // Items here are points added, not queries, so this rate does not compare with the search
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_PointTreeBuild)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

#ifdef KESTRUN_HAVE_BOOST_GEOMETRY
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BoostValue = std::pair<BoostPoint, int>;

void BM_BoostRtreeNearest(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    const auto points = RandomPoints(count, 1);
    const auto queries = RandomPoints(kQueryCount, 2);
    std::vector<BoostValue> values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i)
        values.emplace_back(BoostPoint(points[i].x, points[i].y), static_cast<int>(i));
    // The range constructor packs all values at once instead of inserting them singly; a node
    // holds at most 16.
    const bgi::rtree<BoostValue, bgi::quadratic<16>> rtree(values.begin(), values.end());

    size_t q = 0;
    std::vector<BoostValue> result;
    for (auto _ : state) {
        const glm::vec2 query = queries[q++ % kQueryCount];
        // Clearing keeps the capacity, so later queries append without allocating, and the result
        // stays at one entry.
        result.clear();
        rtree.query(bgi::nearest(BoostPoint(query.x, query.y), 1), std::back_inserter(result));
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoostRtreeNearest)->Arg(10'000)->Arg(100'000);
#endif

}  // namespace
