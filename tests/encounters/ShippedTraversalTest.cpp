// The traversal content of the shipped stages: from stage 2 on each has a
// move to take, pads first and rails last; every gap in the track has its
// fall zone, its far edge and the death floor below, and a wall pad before
// it that no runner can pass beside; every rail start rides a rail long
// enough to ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encounters/AI_JumpPad.h"
#include "encounters/AI_JumpPad_Ilsum.h"
#include "encounters/AI_JumpPad_WallRide.h"
#include "encounters/AI_Track_FallDie.h"
#include "encounters/AI_Track_FallZoneExiter.h"
#include "encounters/AI_Track_FallZoneStarter.h"
#include "encounters/AI_Track_GrindRail.h"
#include "encounters/BattleTrack.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "kit/spline/SplinePath.h"
#include "support/EngineFixture.h"

namespace {

// Reads the shipped wave templates as data, with no stage built and no frame stepped, and judges
// their traversal pieces by type and placement. The fixture loads one template per test parameter,
// and the tests pick pieces out of it by behaviour type. Trigger boxes and track segments are both
// reduced to intervals along z, so a gap, its far edge, its floor and the track around it can be
// compared as plain numbers. The tests read the shared template and don't change it.
struct Span {
    float from, to;
};

// The parameter is the wave number. It picks the template and is also the value the thresholds of
// the first test are compared with.
class ShippedTraversalTest : public testing_support::EngineTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The roots have to point at the shipped assets before the load below, which resolves its
        // path against them. The tests check wave for null first, because All and TrackSegments
        // dereference it unchecked.
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        wave = engine::Resources::LoadTemplate("Prefabs/EnemyWave/Wave_" + std::to_string(GetParam()));
    }
    template <class T>
    std::vector<T*> All() const {
        // Pieces of a derived type are expected in the result too: the pad count below asks for
        // the base pad and sorts the special ones out of that list.
        return wave->GetComponentsInChildren<T>(true);
    }
    // The z range a piece's trigger covers.
    static Span ZSpan(const engine::Component* c) {
        // The piece must carry its box on its own object; there is no null check. Centre offset
        // and size are both in local units and so are scaled. A box of size 1 with no offset, at z
        // 100 under a scale of 4, has half 2 and covers 98 to 102.
        const auto* box = c->gameObject()->GetComponent<engine::BoxCollider>();
        const engine::Transform* t = c->transform();
        const float z = t->position().z + box->center.z * t->lossyScale().z;
        const float half = box->size.z * t->lossyScale().z / 2.f;
        return {z - half, z + half};
    }
    std::vector<Span> TrackSegments() const {
        std::vector<Span> out;
        // Without a Track child the loop doesn't run and the list stays empty, which the gap test
        // rejects before it compares anything.
        engine::Transform* track = wave->transform()->Find("Track");
        for (size_t i = 0; track && i < track->childCount(); ++i) {
            engine::Transform* s = track->GetChild(i);
            // A prefix test: rfind with start 0 can match at the beginning of the name and nowhere
            // else. Other direct children of Track are skipped.
            if (s->gameObject()->name().rfind("Segment_", 0) != 0) continue;
            // A segment's z scale is taken as its length, with the position in the middle: scale
            // 40 at z 100 gives 80 to 120.
            const float half = s->lossyScale().z / 2.f;
            out.push_back({s->position().z - half, s->position().z + half});
        }
        return out;
    }
    engine::GameObject* wave = nullptr;
};

TEST_P(ShippedTraversalTest, HasTheMovesOfItsPlaceInTheCurve) {
    const int n = GetParam();
    ASSERT_NE(wave, nullptr);
    size_t plain = 0, flash = 0, wall = 0;
    for (auto* pad : All<Kestrun::AI_JumpPad>()) {
        // The list mixes the pad types, so the two special ones are tried first and whatever is
        // neither counts as plain.
        if (dynamic_cast<Kestrun::AI_JumpPad_Ilsum*>(pad))
            ++flash;
        else if (dynamic_cast<Kestrun::AI_JumpPad_WallRide*>(pad))
            ++wall;
        else
            ++plain;
    }
    const size_t rails = All<Kestrun::AI_Track_GrindRail>().size();
    EXPECT_GE(plain, 1u);
    // Comparing two booleans checks both directions: a flash pad in wave 3 fails just as its
    // absence in wave 4 does. Wave 7 must therefore have plain, flash and wall pads but no rail.
    EXPECT_EQ(flash > 0, n >= 4);
    EXPECT_EQ(wall > 0, n >= 7);
    EXPECT_EQ(rails > 0, n >= 10);
}

TEST_P(ShippedTraversalTest, EveryGapHasItsWallPadFallZoneFarEdgeAndFloorBelow) {
    ASSERT_NE(wave, nullptr);
    const std::vector<Span> segments = TrackSegments();
    ASSERT_FALSE(segments.empty());
    const auto starters = All<Kestrun::AI_Track_FallZoneStarter>();
    const auto exiters = All<Kestrun::AI_Track_FallZoneExiter>();
    const auto floors = All<Kestrun::AI_Track_FallDie>();
    const auto walls = All<Kestrun::AI_JumpPad_WallRide>();
    // The search further down would accept one pad for two gaps that lie close together; equal
    // counts rule that out. In waves 2 to 6, where the first test allows no wall pad, this also
    // means no fall zone, and the loop below has nothing to do.
    EXPECT_EQ(starters.size(), walls.size());
    for (auto* s : starters) {
        const Span gap = ZSpan(s);
        // Two intervals overlap when each starts before the other ends. The 0.01 margin lets track
        // touch the gap: for a gap of 100 to 120, a segment of 80 to 100 passes and one of 80 to
        // 101 fails.
        for (const Span& seg : segments)
            EXPECT_FALSE(seg.from < gap.to - 0.01f && seg.to > gap.from + 0.01f)
                << "track under the fall zone at z " << gap.from;
        // The far edge lies just past the gap.
        EXPECT_TRUE(std::any_of(exiters.begin(), exiters.end(),
                                [&](Kestrun::AI_Track_FallZoneExiter* e) {
                                    // For a gap ending at 120 the edge trigger must begin from 120
                                    // up to, but not including, 124.
                                    const Span s2 = ZSpan(e);
                                    return s2.from >= gap.to && s2.from < gap.to + 4.f;
                                }))
            << "no far edge after the gap at z " << gap.from;
        // The floor below catches a fall from the gap's start on.
        EXPECT_TRUE(std::any_of(floors.begin(), floors.end(),
                                [&](Kestrun::AI_Track_FallDie* f) {
                                    // A gap of 100 to 120 needs a floor that starts at 100 or
                                    // earlier and reaches at least 160, so 40 units of it still
                                    // lie beyond the gap's end.
                                    const Span s2 = ZSpan(f);
                                    return f->transform()->position().y < -5.f && s2.from <= gap.from &&
                                           s2.to >= gap.to + 40.f;
                                }))
            << "no floor below the gap at z " << gap.from;
        // A wall pad across the whole track comes before it.
        EXPECT_TRUE(std::any_of(walls.begin(), walls.end(),
                                [&](Kestrun::AI_JumpPad_WallRide* w) {
                                    // Here the pad's own position counts, not its trigger span:
                                    // for a gap at 100 it must stand strictly between 70 and 100.
                                    const float z = w->transform()->position().z;
                                    const auto* box = w->gameObject()->GetComponent<engine::BoxCollider>();
                                    return z < gap.from && z > gap.from - 30.f && box->size.x >= 8.f;
                                }))
            << "no wall pad before the gap at z " << gap.from;
    }
}

TEST_P(ShippedTraversalTest, EveryRailStartRidesARailLongEnoughToRide) {
    ASSERT_NE(wave, nullptr);
    for (auto* start : All<Kestrun::AI_Track_GrindRail>()) {
        Quillnest::Util::SplinePath* rail = start->_splineObj.Get();
        // A start with no rail ends the test here, since the checks after it dereference the rail.
        // Waves without rails pass with no check in this loop; the first test demands rails from
        // wave 10 on.
        ASSERT_NE(rail, nullptr) << start->gameObject()->name();
        EXPECT_GT(rail->Length(), 20.f);
        EXPECT_NE(start->gameObject()->GetComponent<Kestrun::BattleTrack>(), nullptr);
        // The ride starts where the runner touches the start.
        EXPECT_NEAR(rail->Evaluate(0.f).position.z, start->transform()->position().z, 2.f);
    }
}

// The upper bound of Range is excluded, so this runs waves 2 to 20.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedTraversalTest, testing::Range(2, 21),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Wave_" + std::to_string(info.param);
                         });

}  // namespace
