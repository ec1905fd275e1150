// The other dimension: portals by level, the crossing and the way back, the
// camera and steering centred on the other world, the sky and fog round trip,
// one running transition of each kind, far hiding and animation speed.
#include <gtest/gtest.h>

#include <string>

#include "encounters/AI_Portal.h"
#include "encounters/WaveInfo.h"
#include "engine/animation/Animator.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/RenderSettings.h"
#include "run/StageFixture.h"
#include "run/TimeManager.h"

namespace stage_test {
namespace {

using engine::Color;
using Kestrun::BattleManager;

// The four fog colours are clearly apart, so the end of a blend cannot be mistaken for its start.
const Color kOriginA{0.1f, 0.2f, 0.3f, 1.f}, kOriginB{0.2f, 0.3f, 0.4f, 1.f};
const Color kGateA{0.9f, 0.1f, 0.2f, 1.f}, kGateB{0.6f, 0.5f, 0.8f, 1.f};
constexpr float kExitPortalZ = 300.f;

// Rounds to the nearest of 256 steps: 0.1 becomes 25.5 + 0.5 = 26, written 1A. Channels must lie
// between 0 and 1, which keeps the text at nine characters and well inside the buffer.
std::string Hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02XFF", static_cast<int>(c.r * 255.f + 0.5f),
                  static_cast<int>(c.g * 255.f + 0.5f), static_cast<int>(c.b * 255.f + 0.5f));
    return buf;
}

// Compares colours as the hexadecimal documents store them.
MATCHER_P(SameColour, expected, "") {
    // Storing a channel in two hexadecimal digits shifts it by at most half a step, about 0.002,
    // so 0.003 accepts the rounding but not a whole step of 0.0039. Alpha is not compared.
    return std::abs(arg.r - expected.r) < 0.003f && std::abs(arg.g - expected.g) < 0.003f &&
           std::abs(arg.b - expected.b) < 0.003f;
}

// Registers the sky, ground and wave documents before the stage is built, because the wave and the
// materials are loaded by these paths. The camera fog, ground materials and buildings are then
// wired to the manager before the first frame, and after that frame the current wave can be read.
// Tests drive the crossing through the player, the manager or a portal and read the result from
// the fog shader, the global skybox and the ground material.
class DimensionTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        AddText("TestLook/SkyOrigin", SkyDoc("#3E8EEA", 0.6f));
        AddText("TestLook/SkyGate", SkyDoc("#2A1450", 0.9f));
        AddText("TestLook/GroundOrigin", R"({"colors": {"_Color": "#204060"},
                                             "floats": {"_IntersectionThresholdMax": 1.0}})");
        AddText("TestLook/GroundGate", R"({"colors": {"_Color": "#A02060"},
                                           "floats": {"_IntersectionThresholdMax": 3.0}})");
        // The virtual call picks the override of a derived fixture, because SetUp runs after
        // construction is complete. It has to come before BuildStage, or the wave would be loaded
        // without the document.
        AddText("Prefabs/EnemyWave/Wave_1", WaveDoc(withPortal()));
        BuildStage();
        auto* cam = engine::GameObject::Create("Main Camera");
        fog = cam->AddComponent<engine::CameraFogEffect>();
        bm->fogFX_Camera = fog;
        bm->ref_groundMat_Origin = engine::Resources::Load<engine::Material>("TestLook/GroundOrigin");
        bm->ref_groundMat_Gate = engine::Resources::Load<engine::Material>("TestLook/GroundGate");
        // Works on a copy, so a ground blend can write into it while the two reference materials
        // keep the looks it blends between.
        bm->fogMat_Ground = engine::Material::CopyOf(*bm->ref_groundMat_Origin);
        for (auto* b : {&bm->building_Origin, &bm->building_Gate})
            *b = engine::GameObject::Create("Buildings");
        Step();
        wave = bm->curWaveObj.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the wave
        // without checking it again.
        ASSERT_NE(wave, nullptr);
        StartRunning();
    }
    virtual bool withPortal() const { return true; }

    // The two skies differ only in top colour and first exponent, so those are the two values the
    // tests look at.
    static std::string SkyDoc(const char* top, float exponent) {
        return std::string(R"({"shader": "Skybox/Gradient", "colors": {"_SkyColor": ")") + top +
               R"(", "_HorizonColor": "#D9F1FF", "_GroundColor": "#A7C2DB"}, "floats": {"_Exponent1": )" +
               std::to_string(exponent) + R"(, "_Exponent2": 1.2}})";
    }
    // Builds the wave with the normal background shown, the gate background hidden and an exit
    // portal at x 1000, inside the other world. The fields refer to the children by name, so the
    // names in both places must stay the same.
    static std::string WaveDoc(bool portal) {
        std::string fields = R"("bg_Origin": {"ref": "Origin"}, "bg_Gate": {"ref": "Gate"},
            "ref_skyBoxMat_Origin": {"asset": "TestLook/SkyOrigin"}, "ref_skyBoxMat_Gate": {"asset": "TestLook/SkyGate"},
            "ref_camFog_Origin_A": ")" +
                             Hex(kOriginA) + R"(", "ref_camFog_Origin_B": ")" + Hex(kOriginB) + R"(",
            "ref_camFog_Gate_A": ")" +
                             Hex(kGateA) + R"(", "ref_camFog_Gate_B": ")" + Hex(kGateB) + R"(")";
        // Only the reference is optional. The PortalOut child is in the document either way, so
        // without the field the wave holds a portal that it does not name.
        if (portal) fields += R"(, "_portalObj": {"ref": "PortalOut", "component": "Kestrun::Enemy"})";
        return R"({"name": "Wave_1", "components": [{"type": "Kestrun::WaveInfo", "fields": {)" + fields +
               R"(}}], "children": [{"name": "Origin"}, {"name": "Gate", "active": false},
               {"name": "PortalOut", "transform": {"position": [1000, 0, )" +
               std::to_string(kExitPortalZ) +
               R"(]}, "components": [{"type": "Kestrun::Enemy"}, {"type": "Kestrun::EnemyInitializer",
               "fields": {"unitType": "E_PORTAL_OUT", "isPlayerCanAttackThis": false}},
               {"type": "Kestrun::AI_Portal_Out"}]}]})";
    }

    // An entry portal as the templates make it: an enemy the player cannot
    // attack, with its level and the portal behaviour.
    Kestrun::Enemy* MakePortal(int level, float z, float x = 0.f) {
        Kestrun::Enemy* e = MakeEnemy(level, z, x, [](Kestrun::EnemyInitializer& init) {
            init.unitType = Kestrun::E_UnitType::E_PORTAL;
            init.isPlayerCanAttackThis = false;
            init.isThisAttacksMeWhenMyLevelIsLow = false;
            init.isThisPushesMeWhenMyLevelIsLow = false;
            init.isCanGetExp = false;
        });
        // The portal behaviour is added while the object is inactive, so it becomes active
        // together with an enemy that is already configured.
        e->gameObject()->SetActive(false);
        e->gameObject()->AddComponent<Kestrun::AI_Portal>();
        e->gameObject()->SetActive(true);
        return e;
    }

    float X() const { return player->transform()->position().x; }
    float Z() const { return player->transform()->position().z; }
    // Samples the fog at the far end of its range, where colour A is fully reached, so the tests
    // see what the shader shows and not what the manager stores. FogB does the same for colour B
    // at the bottom height.
    Color FogA() const { return fog->shaderState().DistanceAt(fog->endDistance); }
    Color FogB() const { return fog->shaderState().HeightAt(fog->heightBottom); }
    static engine::Material& Sky() { return *engine::RenderSettings::Get().skybox; }

    engine::CameraFogEffect* fog = nullptr;
    Kestrun::WaveInfo* wave = nullptr;
};

TEST_F(DimensionTest, StartShowsTheWavesSkyAndFogAndANewManagerKeepsItsOwnFogColours) {
    ASSERT_NE(engine::RenderSettings::Get().skybox, nullptr);
    EXPECT_THAT(Sky().GetColor("_SkyColor"), SameColour(Color(0x3E / 255.f, 0x8E / 255.f, 0xEA / 255.f)));
    EXPECT_FLOAT_EQ(Sky().GetFloat("_Exponent1"), 0.6f);
    EXPECT_THAT(FogA(), SameColour(kOriginA));
    EXPECT_THAT(FogB(), SameColour(kOriginB));
    EXPECT_TRUE(wave->bg_Origin->activeSelf());
    EXPECT_FALSE(wave->bg_Gate->activeSelf());

    // A second manager that never starts a wave shows the default colours, whereas the one on the
    // stage has taken over those of its wave document.
    BattleManager fresh;
    EXPECT_EQ(fresh.Color_CamFog_Origin_A, Color(0x88 / 255.f, 0xE5 / 255.f, 1.f, 1.f));
    EXPECT_EQ(fresh.Color_CamFog_GateWorld_A, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(fresh.Color_CamFog_GateWorld_B, Color(0xA4 / 255.f, 0x90 / 255.f, 0xC8 / 255.f, 1.f));
}

struct PortalLevelCase {
    const char* name;
    int playerLevel;
    bool crosses;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the stage fixture already has.
class PortalLevelTest : public DimensionTest, public testing::WithParamInterface<PortalLevelCase> {};

TEST_P(PortalLevelTest, OnlyAPlayerAtThePortalsLevelCrosses) {
    const PortalLevelCase& c = GetParam();
    // Far enough ahead that the running player does not touch it during the step, so the direct
    // contact call is the only one. Levels 29, 30 and 45 against 30 show that an equal level is
    // enough.
    Kestrun::Enemy* portal = MakePortal(30, 200.f);
    Step();
    player->SetLevel(c.playerLevel);
    portal->CollisedWithPlayer();
    EXPECT_EQ(player->IsAnotherDimension(), c.crosses);
    EXPECT_EQ(portal->gameObject()->activeSelf(), !c.crosses);
    EXPECT_EQ(wave->bg_Gate->activeSelf(), c.crosses);
    EXPECT_EQ(player->level, c.playerLevel);  // a portal neither costs nor gives levels
}

INSTANTIATE_TEST_SUITE_P(Levels, PortalLevelTest,
                         testing::Values(PortalLevelCase{"OneBelowStays", 29, false},
                                         PortalLevelCase{"AtTheLevelCrosses", 30, true},
                                         PortalLevelCase{"AboveCrosses", 45, true}),
                         [](const testing::TestParamInfo<PortalLevelCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(DimensionTest, RunningIntoThePortalCrossesAndCentresCameraAndSteeringOnTheOtherWorld) {
    player->SetLevel(40);
    player->transform()->SetPosition({2.f, 0.f, 0.f});
    MakePortal(30, 6.f, 2.f);
    // Stops in the frame of the crossing, so the positions below are those of the crossing itself.
    // Ninety frames bound the wait if the portal is never touched.
    for (int i = 0; i < 90 && !player->IsAnotherDimension(); ++i) Step();
    ASSERT_TRUE(player->IsAnotherDimension());
    EXPECT_NEAR(X(), 1002.f, 1e-3f);
    // The camera follows 0.4 of the player's distance from the centre of the world: 1000 + 2 * 0.4
    // = 1000.8. Still centred on the normal world, it would be far from the player.
    EXPECT_NEAR(bm->cameraContainer->position().x, 1000.8f, 1e-3f);
    // An extreme pointer position runs into the track limits, which lie 4 units to either side of
    // the centre at 1000.
    player->SteerTo(100000.f);
    EXPECT_FLOAT_EQ(X(), 1004.f);
    player->SteerTo(-100000.f);
    EXPECT_FLOAT_EQ(X(), 996.f);
}

TEST_F(DimensionTest, ADragInProgressCarriesOnFromTheSameRelativePlace) {
    player->transform()->SetPosition({1.f, 0.f, 0.f});
    // Sets up a drag by hand: the pointer went down at 400 with the player at x 1. The same
    // pointer position, 450, must give places exactly 1000 apart in the two worlds, so the start
    // of the drag has to move along with the player in both directions.
    player->dragStartPosX_Mouse = 400.f;
    player->dragStartPosX_Player = 1.f;
    ASSERT_TRUE(player->EnterAnotherDimension());
    player->SteerTo(450.f);
    const float across = X();
    ASSERT_TRUE(player->OutAnotherDimension(Z()));
    player->SteerTo(450.f);
    EXPECT_NEAR(across - X(), 1000.f, 1e-3f);
}

TEST_F(DimensionTest, EnteringTwiceChangesTheColoursAgainButMovesThePlayerOnce) {
    bm->EnterAnotherDimension();
    Step(10);
    EXPECT_THAT(FogA(), SameColour(kGateA));
    const float x = X();
    // The player refuses a second entry and stays where it is, while the manager's own call still
    // restarts the blend. Adding the offset of 1000 again would put the player outside both
    // worlds.
    EXPECT_FALSE(player->EnterAnotherDimension());
    bm->EnterAnotherDimension();
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_THAT(FogA(), SameColour(kOriginA));  // the blend starts over from the normal world
    Step(10);
    EXPECT_THAT(FogA(), SameColour(kGateA));
    EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(DimensionTest, TheRoundTripBringsSkyFogAndBackgroundsBackAndLandsPastThePortal) {
    player->transform()->SetPosition({2.f, 0.f, 40.f});
    bm->EnterAnotherDimension();
    // Ten frames outlast the transitions of 0.1 s, so sky, fog and backgrounds are compared in
    // their end state.
    Step(10);
    EXPECT_THAT(FogA(), SameColour(kGateA));
    EXPECT_THAT(FogB(), SameColour(kGateB));
    EXPECT_THAT(Sky().GetColor("_SkyColor"), SameColour(Color(0x2A / 255.f, 0x14 / 255.f, 0x50 / 255.f)));
    EXPECT_FLOAT_EQ(Sky().GetFloat("_Exponent1"), 0.9f);
    EXPECT_FALSE(wave->bg_Origin->activeSelf());
    EXPECT_TRUE(wave->bg_Gate->activeSelf());

    player->transform()->SetPosition({1001.f, 0.f, 517.f});  // ran on in the other world
    bm->OutAnotherDimension();
    EXPECT_FALSE(player->IsAnotherDimension());
    EXPECT_NEAR(X(), 1.f, 1e-3f);
    // The way back subtracts 1000 from x, giving 1, but takes z from the exit portal: 300 + 8 =
    // 308. The 517 reached in the other world is dropped, and the 8 units keep the player clear of
    // the portal.
    EXPECT_FLOAT_EQ(Z(), kExitPortalZ + 8.f);
    EXPECT_NEAR(bm->cameraContainer->position().x, 0.4f, 1e-3f);
    Step(10);
    EXPECT_THAT(FogA(), SameColour(kOriginA));
    EXPECT_THAT(FogB(), SameColour(kOriginB));
    EXPECT_THAT(Sky().GetColor("_SkyColor"), SameColour(Color(0x3E / 255.f, 0x8E / 255.f, 0xEA / 255.f)));
    EXPECT_FLOAT_EQ(Sky().GetFloat("_Exponent1"), 0.6f);
    EXPECT_TRUE(wave->bg_Origin->activeSelf());
    EXPECT_FALSE(wave->bg_Gate->activeSelf());
    EXPECT_FALSE(player->OutAnotherDimension(0.f));  // already back
}

TEST_F(DimensionTest, TheExitPortalBringsThePlayerBackWhateverItsLevel) {
    bm->EnterAnotherDimension();
    // The entry portal compares levels, but the way back must stay open to a player at level 1,
    // who could otherwise be stuck in the other world.
    player->SetLevel(1);
    wave->portalObj()->CollisedWithPlayer();
    EXPECT_FALSE(player->IsAnotherDimension());
    EXPECT_FLOAT_EQ(Z(), kExitPortalZ + 8.f);
}

// Swaps in the wave document without the portal reference; the rest of the setup is unchanged.
class DimensionWithoutPortalTest : public DimensionTest {
    bool withPortal() const override { return false; }
};

TEST_F(DimensionWithoutPortalTest, LeavingAWaveThatNamesNoPortalKeepsThePlayersZ) {
    player->transform()->SetPosition({0.f, 0.f, 123.f});
    bm->EnterAnotherDimension();
    // With no portal to land behind, x still returns to the normal world while z stays at 123, and
    // the absence is logged once.
    bm->OutAnotherDimension();
    EXPECT_FALSE(player->IsAnotherDimension());
    EXPECT_FLOAT_EQ(Z(), 123.f);
    EXPECT_NEAR(X(), 0.f, 1e-3f);
    EXPECT_EQ(CountLogged("names no portalObj"), 1u);
}

TEST_F(DimensionTest, ThePortalShowsItselfOnlyWithin260Ahead) {
    bm->data_StageConfig->SYS_HideEnemyFromPlayerZ = 400.f;  // far hiding out of the way
    Kestrun::Enemy* portal = MakePortal(1, 300.f);
    auto* ai = portal->gameObject()->GetComponent<Kestrun::AI_Portal>();
    Step(2);
    EXPECT_FALSE(ai->isShowed);
    EXPECT_FALSE(portal->model->activeSelf());
    // From z 41 the portal is 300 - 41 = 259 units ahead, just inside the range. Near the start it
    // was almost 300 ahead, so its model was still hidden.
    player->transform()->SetPosition({0.f, 0.f, 41.f});
    Step();
    EXPECT_TRUE(ai->isShowed);
    EXPECT_TRUE(portal->model->activeSelf());
}

// The frames a sky transition of 0.1 s takes at 60 frames per second,
// counting the frame it starts in, with and without a stop motion running.
TEST_F(DimensionTest, ASkyTransitionTakesSixOrSevenFramesEvenDuringAStopMotion) {
    // The passes build on each other: the first crosses to the other world in plain time, the
    // second comes back during a stop motion. At 5 s the stop motion outlasts the 20 frames
    // allowed, so the blend must run on a clock that it does not slow.
    for (bool stopMotion : {false, true}) {
        SCOPED_TRACE(stopMotion ? "stop motion" : "plain");
        if (stopMotion) Kestrun::TimeManager::Shared()->StopMotion(5.f);
        const bool toGate = !player->IsAnotherDimension();
        const Color dest = toGate ? kGateA : kOriginA;
        if (toGate)
            bm->EnterAnotherDimension();
        else
            bm->OutAnotherDimension();
        int frames = 1;
        // testing::Value only asks whether the colour matches and records no failure while the
        // blend is still under way.
        while (!testing::Value(FogA(), SameColour(dest)) && frames < 20) {
            Step();
            ++frames;
        }
        // 0.1 s at 60 frames per second is 6 frames; the seventh leaves room for rounding in the
        // summed frame times.
        EXPECT_GE(frames, 6);
        EXPECT_LE(frames, 7);
    }
}

enum class Kind { SkyFog, SkyBox, Ground, Buildings };

struct TransitionCase {
    const char* name;
    Kind kind;
    int frames;  // to the end at 60 frames per second
};

// Runs one kind of transition at a time, chosen by the parameter, so the same test checks that
// each kind replaces its own running blend.
class OneTransitionTest : public DimensionTest, public testing::WithParamInterface<TransitionCase> {
  protected:
    void Begin(bool toGate) {
        switch (GetParam().kind) {
            case Kind::SkyFog:
                // The fog blend is given its start and end colours, so turning round means
                // swapping the pairs; the other kinds take only the direction.
                if (toGate)
                    bm->StartSkyFogTransition(kOriginA, kOriginB, kGateA, kGateB);
                else
                    bm->StartSkyFogTransition(kGateA, kGateB, kOriginA, kOriginB);
                break;
            case Kind::SkyBox:
                bm->StartSkyBoxTransition(toGate);
                break;
            case Kind::Ground:
                bm->StartGroundFogTransition(toGate);
                break;
            case Kind::Buildings:
                bm->StartBuildingsTransition(toGate);
                break;
        }
    }
    // Whether the look is the normal world's end state.
    bool AtOrigin() const {
        switch (GetParam().kind) {
            case Kind::SkyFog:
                return testing::Value(FogA(), SameColour(kOriginA));
            case Kind::SkyBox:
                // Compared exactly, here and in the cases below, so a blend must finish by setting
                // its target value and not merely come close to it.
                return Sky().GetFloat("_Exponent1") == 0.6f;
            case Kind::Ground:
                return bm->fogMat_Ground->GetFloat("_IntersectionThresholdMax") == 1.f;
            case Kind::Buildings:
                // The hidden buildings are flattened to a height of 0.0001, not to 0, so both
                // scales have to be at their ends.
                return bm->building_Origin->transform()->localScale().y == 1.f &&
                       bm->building_Gate->transform()->localScale().y == 0.0001f;
        }
        return false;
    }
};

TEST_P(OneTransitionTest, ANewTransitionStopsTheOneRunningAndTakesItsFullTime) {
    const int frames = GetParam().frames;
    Begin(true);
    // For 7 frames the steps are 2 towards the gate, then 4 and 7 on the way back; for 61 they are
    // 20, 31 and 61. After the middle stretch a blend that keeps its full time is still short of
    // the end.
    Step(frames / 3);
    EXPECT_FALSE(AtOrigin());
    Begin(false);
    // Two running at once would share the clock and end in half the time.
    Step(frames / 2 + 1);
    EXPECT_FALSE(AtOrigin());
    Step(frames);
    EXPECT_TRUE(AtOrigin());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneTransitionTest,
                         testing::Values(TransitionCase{"SkyFog", Kind::SkyFog, 7},
                                         TransitionCase{"SkyBox", Kind::SkyBox, 7},
                                         TransitionCase{"GroundFogLastsASecond", Kind::Ground, 61},
                                         TransitionCase{"Buildings", Kind::Buildings, 7}),
                         [](const testing::TestParamInfo<TransitionCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(DimensionTest, TheGroundFogBlendsColourAndThresholdOverOneSecond) {
    bm->StartGroundFogTransition(true);
    // About half of the 60 frames, so the threshold is about halfway from 1 to 3. One frame more
    // or less moves it by 0.033, which the tolerance of 0.05 allows.
    Step(29);
    const float half = bm->fogMat_Ground->GetFloat("_IntersectionThresholdMax");
    EXPECT_NEAR(half, 2.f, 0.05f);
    Step(40);
    EXPECT_FLOAT_EQ(bm->fogMat_Ground->GetFloat("_IntersectionThresholdMax"), 3.f);
    EXPECT_THAT(bm->fogMat_Ground->GetColor("_Color"),
                SameColour(Color(0xA0 / 255.f, 0x20 / 255.f, 0x60 / 255.f)));
}

TEST_F(DimensionTest, ResettingTheMaterialsLeavesTheSharedGroundMistAtTheNormalWorlds) {
    bm->StartGroundFogTransition(true);
    Step(70);
    // Confirms that the material has really reached the gate look; otherwise the reset could pass
    // without having changed anything.
    ASSERT_FLOAT_EQ(bm->fogMat_Ground->GetFloat("_IntersectionThresholdMax"), 3.f);
    bm->ResetMaterials();
    EXPECT_FLOAT_EQ(bm->fogMat_Ground->GetFloat("_IntersectionThresholdMax"), 1.f);
    EXPECT_THAT(bm->fogMat_Ground->GetColor("_Color"),
                SameColour(Color(0x20 / 255.f, 0x40 / 255.f, 0x60 / 255.f)));
}

}  // namespace
}  // namespace stage_test
