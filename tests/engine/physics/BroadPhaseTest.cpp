// The sweep must find exactly the pairs the all-pairs check finds, whatever the
// spread of the boxes, and honour the filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "engine/physics/BroadPhase.h"

namespace {

using engine::Aabb;
using engine::IndexPair;

std::vector<IndexPair> Sorted(std::vector<IndexPair> pairs) {
    std::sort(pairs.begin(), pairs.end(), [](IndexPair a, IndexPair b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    return pairs;
}

// Random boxes in a region of the given extent; a long thin region is what a
// runner's track looks like.
std::vector<Aabb> RandomBoxes(size_t count, const glm::vec3& extent, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::vector<Aabb> boxes;
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 c(unit(rng) * extent.x, unit(rng) * extent.y, unit(rng) * extent.z);
        const glm::vec3 half(0.2f + unit(rng), 0.2f + unit(rng), 0.2f + unit(rng));
        boxes.push_back({c - half, c + half});
    }
    return boxes;
}

struct SpreadCase {
    const char* name;
    glm::vec3 extent;
};

class PhysicsBroadPhase : public testing::TestWithParam<SpreadCase> {};

TEST_P(PhysicsBroadPhase, FindsExactlyTheAllPairsResult) {
    const auto boxes = RandomBoxes(600, GetParam().extent, 7);
    std::vector<IndexPair> swept, reference;
    engine::BroadPhase broad;
    broad.FindPairs(boxes, swept);
    engine::FindPairsAllPairs(boxes, reference);
    ASSERT_FALSE(reference.empty()) << "the case must contain overlaps to be meaningful";
    EXPECT_EQ(Sorted(swept), Sorted(reference));
    for (const IndexPair& p : swept) EXPECT_LT(p.first, p.second);
    // A second run on the same storage gives the same answer.
    broad.FindPairs(boxes, swept);
    EXPECT_EQ(Sorted(swept), Sorted(reference));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsSpreads, PhysicsBroadPhase,
    testing::Values(SpreadCase{"Cube", {30, 30, 30}}, SpreadCase{"TrackAlongZ", {8, 2, 400}},
                    SpreadCase{"TallColumn", {3, 300, 3}}, SpreadCase{"FlatAlongX", {500, 1, 4}}),
    [](const testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.name); });

TEST(PhysicsBroadPhaseEdges, TouchingBoxesPairButNanBoxesNever) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Aabb> boxes{
        {{0, 0, 0}, {1, 1, 1}},
        {{1, 0, 0}, {2, 1, 1}},  // touches the first face to face
        {{nan, 0, 0}, {nan, 1, 1}},
        {{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}},  // inside the first
    };
    std::vector<IndexPair> pairs;
    engine::BroadPhase broad;
    broad.FindPairs(boxes, pairs);
    EXPECT_EQ(Sorted(pairs), (std::vector<IndexPair>{{0, 1}, {0, 3}}));
}

TEST(PhysicsBroadPhaseEdges, FilterDropsRefusedPairs) {
    std::vector<Aabb> boxes(4, Aabb{{0, 0, 0}, {1, 1, 1}});
    std::vector<IndexPair> pairs;
    engine::BroadPhase broad;
    broad.FindPairs(
        boxes, [](uint32_t a, uint32_t b) { return (a + b) % 2 == 1; }, pairs);
    EXPECT_EQ(Sorted(pairs), (std::vector<IndexPair>{{0, 1}, {0, 3}, {1, 2}, {2, 3}}));
    broad.FindPairs({}, pairs);
    EXPECT_TRUE(pairs.empty());
}

}  // namespace
