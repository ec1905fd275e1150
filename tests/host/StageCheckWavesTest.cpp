// The stage checker on small waves written to a scratch asset folder that
// shadows the shipped one: an intact wave passes with its summary line, and
// each way of breaking it is caught with its own failure line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "engine/DataPaths.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "host/stagecheck/GameBoot.h"
#include "host/stagecheck/StageCheckRun.h"
#include "host/stagecheck/StageLoader.h"
#include "presentation/ObjectPoolingManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using Json = nlohmann::json;

// Builds one node of a wave document at height 0. The template is a resource path without
// extension, looked up through the roots that Boot sets. Callers add components to the returned
// node where they need them.
Json Placed(const std::string& name, const std::string& tmpl, float x, float z) {
    return {{"name", name}, {"template", tmpl}, {"transform", {{"position", {x, 0, z}}}}};
}

// The level goes into an EnemyInitializer entry on the node, not into the template, so one unit
// template serves every level.
Json Fighter(const std::string& name, int level, float x, float z) {
    Json e = Placed(name, "Prefabs/Units/EnemyUnit", x, z);
    // nlohmann chooses between object and array by the shape of plain braces; Json::array settles
    // that this one-element list is an array.
    e["components"] =
        Json::array({{{"type", "Kestrun::EnemyInitializer"}, {"fields", {{"initialLevel", level}}}}});
    return e;
}

// Three fighters in a line (1, 2 and 3: a player starting at level 1 ends at
// 7), a level-7 boss, the finish line, five bars and the climax and goal lines.
Json IntactWave() {
    // The fighters lead to exactly this level: 1 + 1 = 2, 2 + 2 = 4, 4 + 3 = 7. A tie is a win, so
    // 7 is the highest boss that still passes, and beating it leaves the player at 14.
    Json boss = Placed("Boss", "Prefabs/Units/Boss", 0, 150);
    boss["components"] =
        Json::array({{{"type", "Kestrun::BossEnemy"}, {"fields", {{"initialLevel", 7}, {"level", 7}}}}});
    // Five bars 10 apart from z 220 stand at 220, 230, 240, 250 and 260, between the finish line
    // at 200 and the climax line at 300. Moving this node shifts them all together.
    Json bars = {{"name", "EndGame_PointBars"},
                 {"transform", {{"position", {0, 0, 220}}}},
                 {"components", Json::array({{{"type", "Kestrun::EndGame_PointBarGenerator"},
                                              {"fields", {{"count", 5}, {"barIntervalZ", 10.0}}}}})}};
    // _bossEnemy points at the boss by node name, so a row that removes or renames the Boss child
    // has to deal with this reference as well.
    return {{"name", "Wave_1"},
            {"components",
             Json::array(
                 {{{"type", "Kestrun::WaveInfo"},
                   {"fields", {{"_bossEnemy", {{"ref", "Boss"}, {"component", "Kestrun::BossEnemy"}}}}}}})},
            {"children",
             Json::array({{{"name", "Enemies"},
                           {"children", Json::array({Fighter("A", 1, 0, 30), Fighter("B", 2, 0, 60),
                                                     Fighter("C", 3, 0, 90)})}},
                          boss,
                          Placed("FinishLine", "Prefabs/Tracks/FinishLine", 0, 200),
                          bars,
                          Placed("FinishLine_FinalAttack", "Prefabs/Tracks/FinishLine_FinalAttack", 0, 300),
                          Placed("FinishLine_Real", "Prefabs/Tracks/FinishLine_Real", 0, 330)})}};
}

// Returns a reference into the wave, so callers edit the document in place. Only direct children
// are searched; a single fighter is reached through the "Enemies" node.
Json& Child(Json& wave, const std::string& name) {
    for (Json& c : wave["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    // A reference must be returned even after the failure is recorded. This null value takes the
    // caller's edits and leaves the wave untouched.
    static Json none;
    return none;
}

// The position is an [x, y, z] array, so index 2 is z. The node must already have a transform, as
// the ones built here do.
void SetZ(Json& node, float z) {
    node["transform"]["position"][2] = z;
}

// The wave's traversal pieces: a grind rail from z 95 (past the last
// fighter, its rider down again by the boss) and a stretch without track
// from `gapZ`, 20 long.
void AddRailAndGap(Json& wave, float gapZ, float railX = 0.f) {
    wave["children"].push_back(
        {{"name", "Traversal"},
         {"children", Json::array({Placed("Rail", "Prefabs/Tracks/GrindRail_Wave", railX, 95),
                                   Placed("Gap", "Prefabs/Tracks/FallZone_Starter", 0, gapZ)})}});
}

// Check and CheckText go through Boot, which writes the wave and opens the game scene, and then
// run the checker on stage 1. Tests that need the facts themselves call Boot and LoadStage
// instead.
class StageCheckWavesTest : public testing_support::EngineTest {
  protected:
    // The pool, tables, profile, settings and data path are process-wide, so whatever stayed here
    // would reach the next test. Members are destroyed after TearDown, so the settings are closed
    // and the data path cleared while scratch_ still exists.
    void TearDown() override {
        Kestrun::ObjectPoolingManager::ReleasePool();
        Quillnest::Statics::DataBase::Reset();
        EngineTest::TearDown();
        Quillnest::Core::User::Unload();
        engine::Settings::Close();
        engine::DataPaths::SetPersistent({});
    }

    // What the checker reports for stage 1 built from `wave`.
    Kestrun::StageCheck::CheckReport Check(const Json& wave) { return CheckText(wave.dump(1)); }

    // The same for a wave document of any bytes.
    Kestrun::StageCheck::CheckReport CheckText(const std::string& wave) {
        // The EXPECT in Boot has already failed the test by now. The report returned has no lines,
        // so callers must check the size before they index.
        if (!Boot(wave)) return {};
        return Kestrun::StageCheck::CheckStages(1, 1);
    }

    // Shadows the shipped Wave_1 with `wave` and opens the game scene.
    bool Boot(const std::string& wave) {
        const auto waves = scratch_ / "assets" / "Prefabs" / "EnemyWave";
        std::filesystem::create_directories(waves);
        // Folder and file name must match the resource path Prefabs/EnemyWave/Wave_1 below the
        // root, or the shipped wave would be checked instead.
        testing_support::WriteFileBytes(waves / "Wave_1.json", wave);
        std::filesystem::create_directories(scratch_ / "data");
        // The scratch root comes first so that its Wave_1 wins. It holds nothing else, so unit and
        // track templates come from the shipped assets behind it.
        engine::Resources::SetRoots({scratch_ / "assets", KESTRUN_SOURCE_ASSETS});
        engine::DataPaths::SetPersistent(scratch_ / "data");
        engine::Settings::Open(scratch_ / "data" / "settings.json");
        // An empty string means success, otherwise it is the reason. The check is an EXPECT
        // because gtest's ASSERT macros return without a value, which a bool function does not
        // allow.
        const std::string boot = Kestrun::StageCheck::BootToGameScene();
        EXPECT_EQ(boot, "");
        return boot.empty();
    }

    testing_support::ScratchDir scratch_{"stage-check-waves"};
};

TEST_F(StageCheckWavesTest, AnIntactWavePassesWithItsSummary) {
    const auto report = Check(IntactWave());
    EXPECT_EQ(report.failedStages, 0);
    const std::vector<std::string>& lines = report.lines;
    // The whole list is compared, so any extra line fails too. 330 is the z of FinishLine_Real,
    // and the boss is not among the 3 enemies.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "stage 1: length 330 m, 3 enemies, 0 diamonds, best level at the boss 7 vs boss 7"});
}

TEST_F(StageCheckWavesTest, AWaveThatIsNotJsonFailsToLoad) {
    // The object is never closed and ends after a comma, so parsing fails before any node can be
    // read.
    const auto report = CheckText("{\"name\": \"Wave_1\", ");
    EXPECT_EQ(report.failedStages, 1);
    const std::vector<std::string> expected{
        "stage 1: length 0 m, 0 enemies, 0 diamonds, best level at the boss - vs boss -",
        "stage 1: FAIL the wave Prefabs/EnemyWave/Wave_1 did not load"};
    // Must hold before begin() + 2 is formed below. Those first two lines are compared in order,
    // while the JSON complaint may stand anywhere in the report.
    ASSERT_GE(report.lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(report.lines.begin(), report.lines.begin() + 2), expected);
    EXPECT_NE(std::find(report.lines.begin(), report.lines.end(),
                        "stage 1: FAIL the wave Prefabs/EnemyWave/Wave_1 is not valid JSON"),
              report.lines.end());
}

// The path model moves the player by what each pad starts, so the facts must
// tell the pads apart, know where a wall ride ends, where a rail's curve runs
// and where the track is missing.
TEST_F(StageCheckWavesTest, ReadsWhatEachPadStartsAndWhereWallRidesEnd) {
    using Kestrun::StageCheck::PadMove;
    Json wave = IntactWave();
    Json& enemies = Child(wave, "Enemies")["children"];
    enemies.push_back(Placed("Jump", "Prefabs/Tracks/JumpPad", 0, 40));
    enemies.push_back(Placed("Strike", "Prefabs/Tracks/JumpPad_Ilsum", 0, 50));
    enemies.push_back(Placed("WallL", "Prefabs/Tracks/JumpPad_WallRide_L", 0, 70));
    enemies.push_back(Placed("WallR", "Prefabs/Tracks/JumpPad_WallRide_R", 0, 100));
    // The exit at z 120 is listed before the one at 85, yet the ends are expected as 85, 120, so
    // the loader has to put them in order along the track.
    wave["children"].push_back(
        {{"name", "Traversal"},
         {"children", Json::array({Placed("ExitB", "Prefabs/Tracks/FallZone_Exiter", 0, 120),
                                   Placed("ExitA", "Prefabs/Tracks/FallZone_Exiter", 0, 85),
                                   Placed("Rail", "Prefabs/Tracks/GrindRail_Wave", 1, 130),
                                   Placed("Gap", "Prefabs/Tracks/FallZone_Starter", 0, 60)})}});
    ASSERT_TRUE(Boot(wave.dump()));
    const Kestrun::StageCheck::StageFacts facts = Kestrun::StageCheck::LoadStage(1);
    std::map<std::string, PadMove> pads;
    // Keyed by node name, so the comparison does not depend on the order of the units. An
    // additional pad under another name would make the maps differ.
    for (const auto& u : facts.units)
        if (u.type == Kestrun::E_UnitType::E_JUMPPAD) pads[u.name] = u.pad;
    const std::map<std::string, PadMove> expected{{"Jump", PadMove::Jump},
                                                  {"Strike", PadMove::FlashStrike},
                                                  {"WallL", PadMove::WallRideLeft},
                                                  {"WallR", PadMove::WallRideRight}};
    EXPECT_EQ(pads, expected);
    EXPECT_EQ(facts.wallRideEnds, (std::vector<float>{85.f, 120.f}));
    // The rail's curve runs from a metre past its start up to 3.2 and down
    // again 51 further on, in world space.
    ASSERT_EQ(facts.rails.size(), 1u);
    const auto& rail = facts.rails[0];
    EXPECT_FLOAT_EQ(rail.z, 130.f);
    EXPECT_FLOAT_EQ(rail.x, 1.f);
    EXPECT_NEAR(rail.halfWidth, 4.2f, 1e-4f);
    // Stops the test before front() and back() are used on an empty path, and before size() - 1
    // wraps round, as the size is unsigned.
    ASSERT_GE(rail.path.size(), 200u);
    EXPECT_NEAR(rail.path.front().z, 131.f, 1e-3f);
    EXPECT_NEAR(rail.path.back().z, 182.f, 1e-3f);
    EXPECT_NEAR(rail.path.front().x, 1.f, 1e-3f);
    // The highest sample is searched for, since its index is not known. Samples can fall on either
    // side of the peak, hence the wide tolerance of 0.05.
    float top = 0.f;
    for (const auto& p : rail.path) top = std::max(top, p.y);
    EXPECT_NEAR(top, 3.2f, 0.05f);
    EXPECT_GT(rail.length, 51.f);  // longer than its run along z: it climbs
    // n points have n - 1 steps between them, and the steps are measured along the curve, so
    // together they must make up its length.
    EXPECT_NEAR(rail.pathStep * static_cast<float>(rail.path.size() - 1), rail.length, 1e-3f);
    ASSERT_EQ(facts.fallZones.size(), 1u);
    EXPECT_FLOAT_EQ(facts.fallZones[0].zFrom, 60.f);
    EXPECT_FLOAT_EQ(facts.fallZones[0].zTo, 80.f);
    EXPECT_NEAR(facts.fallZones[0].top, 1.8f, 1e-4f);
}

// The rail climbs over the stretch without track: its rider passes.
TEST_F(StageCheckWavesTest, ARailOverAStretchWithoutTrackIsPassed) {
    Json wave = IntactWave();
    // The curve runs from z 96 to 147 by the offsets checked above, and the gap from 108 to 128,
    // so the rider is on the rail for all of it.
    AddRailAndGap(wave, 108);
    const auto report = Check(wave);
    EXPECT_EQ(report.failedStages, 0);
    EXPECT_EQ(report.lines,
              std::vector<std::string>{"stage 1: length 330 m, 3 enemies, 0 diamonds, best level "
                                       "at the boss 7 vs boss 7"});
}

// breakIt gets a fresh intact wave and edits it in place. The failure text leaves out the "stage
// 1: FAIL " prefix, which the test adds.
struct BrokenWave {
    const char* name;
    std::function<void(Json&)> breakIt;
    std::string failure;  // the failure line the checker must print
};

class StageCheckBrokenWaveTest : public StageCheckWavesTest,
                                 public testing::WithParamInterface<BrokenWave> {};

// One break may yield several failure lines while still counting as one failed stage, so the row's
// line only has to be among them. The rail over a gap at z 140 has two rows for this reason, one
// for each line.
TEST_P(StageCheckBrokenWaveTest, FailsWithItsLine) {
    Json wave = IntactWave();
    GetParam().breakIt(wave);
    const auto report = Check(wave);
    EXPECT_EQ(report.failedStages, 1);
    const std::vector<std::string>& lines = report.lines;
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests only the start of the string; the numbers after it vary from row
    // to row.
    EXPECT_EQ(lines.front().rfind("stage 1: length ", 0), 0u) << lines.front();
    bool found = false;
    for (const std::string& l : lines) found = found || l == "stage 1: FAIL " + GetParam().failure;
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    EXPECT_TRUE(found) << all;
}

// Each row moves one thing past a limit. Bars from z 280 reach 300 with the third and touch the
// climax line; a gap from 140 to 160 lies under the rail's end at 147; a rail at x 6 is outside a
// lane that reaches 4.
const BrokenWave kBroken[] = {
    {"FinishLinesOutOfOrder", [](Json& w) { SetZ(Child(w, "FinishLine_FinalAttack"), 190); },
     "the finish lines are out of order along the track: finish line at z 200.0, climax line at z 190.0, "
     "goal line at z 330.0"},
    {"NoBoss",
     [](Json& w) {
         auto& children = w["children"];
         for (size_t i = 0; i < children.size(); ++i)
             if (children[i]["name"] == "Boss") children.erase(i);
         // Without this the wave would still refer to a node that is gone, a second fault beside
         // the missing boss.
         w["components"][0]["fields"].erase("_bossEnemy");
     },
     "the wave has no boss"},
    {"BossNobodyCanBeat",
     [](Json& w) {
         // One above the best level of 7, the smallest boss that cannot be beaten. Both fields
         // change together, as in the intact wave.
         Child(w, "Boss")["components"][0]["fields"] = {{"initialLevel", 8}, {"level", 8}};
     },
     "the boss cannot be beaten: the best level at the boss is 7, the boss is 8"},
    {"MissingTemplate",
     [](Json& w) { Child(w, "Enemies")["children"][1]["template"] = "Prefabs/Units/NoSuchUnit"; },
     "the template Prefabs/Units/NoSuchUnit does not resolve"},
    {"PointBarsBeforeTheFinishLine", [](Json& w) { SetZ(Child(w, "EndGame_PointBars"), 160); },
     "a point bar at z 160.0 is outside the end game run (after the finish line at z 200.0, before the "
     "climax line at z 300.0)"},
    {"PointBarsPastTheClimaxLine", [](Json& w) { SetZ(Child(w, "EndGame_PointBars"), 280); },
     "a point bar at z 300.0 is outside the end game run (after the finish line at z 200.0, before the "
     "climax line at z 300.0)"},
    {"AnEndGameEnemyNobodySurvivesBeforeTheLastBars",
     [](Json& w) {
         // At z 235 it stands behind the bars at 220 and 230, so 240 is the first one out of
         // reach. The player arrives with 14, 7 from the fighters and 7 from the boss, and the
         // flag below makes losing to level 100000 deadly.
         Json e = Placed("Wall", "Prefabs/Units/EnemyUnit_EndGame", 0, 235);
         e["components"] =
             Json::array({{{"type", "Kestrun::EnemyInitializer"},
                           {"fields", {{"initialLevel", 100000}, {"isThisKillsMeWhenMyLevelIsLow", true}}}}});
         Child(w, "Enemies")["children"].push_back(e);
     },
     "the point bars cannot all be reached: at level 14 after the boss the player falls in the end game at z "
     "235.0, before the point bar x2.7 at z 240.0"},
    {"NoPointBars",
     [](Json& w) {
         // The node is found by name, not by a fixed index, so the row still works when children
         // are added to the intact wave.
         auto& children = w["children"];
         for (size_t i = 0; i < children.size(); ++i)
             if (children[i]["name"] == "EndGame_PointBars") children.erase(i);
     },
     "the wave has no point bars"},
    {"BossPastTheFinishLine", [](Json& w) { SetZ(Child(w, "Boss"), 210); },
     "the boss at z 210.0 stands past the finish line at z 200.0"},
    {"ARailThatEndsOverAStretchWithoutTrack", [](Json& w) { AddRailAndGap(w, 140); },
     "the grind rail at z 95.0 carries the player into the fall zone from z 140.0 to 160.0, at z 140.2 1.5 "
     "up"},
    {"ARailWhoseRiderFallsFindsNoWayToTheBoss", [](Json& w) { AddRailAndGap(w, 140); },
     "no way down the track reaches the boss"},
    {"ARailThatLeadsOffTheTrack", [](Json& w) { AddRailAndGap(w, 400, 6.f); },
     "the grind rail at z 95.0 lets the player off the track at z 144.4, x 6.0 from the middle (the lane "
     "reaches 4.0)"},
};

// Row names become part of the gtest names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Waves, StageCheckBrokenWaveTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenWave>& info) { return info.param.name; });

}  // namespace
