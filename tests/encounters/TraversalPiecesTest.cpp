// The pads and track pieces the running character meets: each pad throws its
// move on a real touch (with its sound, camera and icon), each piece acts on
// contact, and layout markers are switched off with their wave.
#include <gtest/gtest.h>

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
#include "encounters/BattleTrackMaker.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "kit/spline/SplinePath.h"
#include "run/StageFixture.h"

namespace stage_test {
namespace {

using Kestrun::E_DIR;
using Kestrun::E_PlayerPhase;

// Puts a pad or track piece in the way of a running player and, in most tests, steps the game
// until they touch, then checks what changed: the phase, the recorded sounds, the camera state,
// the icon and effect, or how the body moves. The fixture first builds the stage, its clips and a
// camera rig and starts the run; pads and pieces are then assembled while inactive and switched
// on. Stepping loops are bounded, so a contact that never happens shows up as a failed check and
// not as a hang.
enum class Pad { Jump, Ilsum, WallRight, WallLeft };

// One row says which pad to build and what must be seen once it is touched. The name ends up in
// the test's name, so it has to be unique and free of spaces and punctuation.
struct PadCase {
    const char* name;
    Pad pad;
    E_PlayerPhase phase;
    const char* cameraState;  // null: the pad moves no camera
    const char* sound;
    // True for the pads to which MakePad hands the icon and the effect; the plain pad gets
    // neither.
    bool hasIcon;
};

// The wall rows expect the ENTER phases because RunIntoIt stops on the first step whose phase is
// no longer RUNNING. A new row also needs its camera state in the list of GiveCameraRig.
const PadCase kPadCases[] = {
    {"Jump", Pad::Jump, E_PlayerPhase::JUMPPING, "Action_Jump", "sfx_jump", false},
    {"FlashStrike", Pad::Ilsum, E_PlayerPhase::JUMPPING_ILSUM, "Action_Ilsum", "sfx_skill", true},
    {"WallRight", Pad::WallRight, E_PlayerPhase::WALL_RIDING_R_ENTER, "WallRide_Enter_R", "sfx_jump", true},
    {"WallLeft", Pad::WallLeft, E_PlayerPhase::WALL_RIDING_L_ENTER, "WallRide_Enter_L", "sfx_jump", true},
};

class TraversalPiecesTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // The stage has to exist before the lines below, which hang clips and the camera on its
        // manager.
        BuildStage();
        bm->sfx_jump = Clip("sfx_jump");
        bm->sfx_skill = Clip("sfx_skill");
        GiveCameraRig();
        Step();
        StartRunning();
        // Set after StartRunning, so this speed holds whatever the start sets. With 60 steps to a
        // second, as RunIntoIt counts them, the player covers about 0.42 units a step and reaches
        // a piece 5 units ahead in about 12 steps.
        player->moveSpeed = 25.f;
    }

    void GiveCameraRig() {
        // One looping clip without tracks serves every state: the tests ask which state the camera
        // is in, not how it moves.
        AddText("Clips/PiecesTest_Hold", R"({"length": 1, "loop": true, "tracks": []})");
        // The comma goes in front of each state except the first, which keeps the JSON list valid.
        std::string states;
        for (const char* s : {"Run", "Action_Jump", "Action_Ilsum", "WallRide_Enter_L", "WallRide_Enter_R",
                              "WallRide_Exit_L", "WallRide_Exit_R"})
            states += std::string(states.empty() ? "" : ",") + R"({"name": ")" + s +
                      R"(", "clip": "Clips/PiecesTest_Hold", "loop": true})";
        AddText("Animators/PiecesTestRig",
                R"({"layers": [{"name": "Base", "defaultState": "Run", "states": [)" + states + "]}]}");
        auto* cam = bm->cameraContainer->gameObject()->AddComponent<engine::Animator>();
        // The controller is loaded by the path registered just above, so the text has to be added
        // first.
        cam->controller = engine::Resources::Load<engine::AnimatorController>("Animators/PiecesTestRig");
        // The pad test reads the camera state back through the manager, so the manager must hold
        // this very animator.
        bm->camAni = cam;
    }

    // A pad as the templates build it: an enemy the player always passes.
    Kestrun::Enemy* MakePad(Pad pad, float z, engine::GameObject** icon, engine::GameObject** fx) {
        Kestrun::Enemy* e = MakePassableEnemy(Kestrun::E_UnitType::E_JUMPPAD, z);
        engine::GameObject* go = e->gameObject();
        // Inactive while it is put together, so that the behaviour already has its direction, icon
        // and effect when the pad is switched on. The icon starts off and the effect on, the
        // reverse of what an icon pad should show before the touch; the test can thus tell that
        // the pad itself set them.
        go->SetActive(false);
        *icon = engine::GameObject::Create("Icon");
        (*icon)->transform()->SetParent(go->transform(), false);
        (*icon)->SetActive(false);
        *fx = engine::GameObject::Create("Acquire");
        (*fx)->transform()->SetParent(go->transform(), false);
        switch (pad) {
            // Icon and effect exist as children here too but aren't handed over, so they keep the
            // state they were made in: icon off, effect on.
            case Pad::Jump:
                go->AddComponent<Kestrun::AI_JumpPad>();
                break;
            case Pad::Ilsum: {
                auto* ai = go->AddComponent<Kestrun::AI_JumpPad_Ilsum>();
                ai->_skillIconAnimObj = *icon;
                ai->_acquireFX = *fx;
                break;
            }
            // Both wall pads use one behaviour and differ in the jump direction alone.
            case Pad::WallRight:
            case Pad::WallLeft: {
                auto* ai = go->AddComponent<Kestrun::AI_JumpPad_WallRide>();
                ai->_jumpDir = pad == Pad::WallLeft ? E_DIR::LEFT : E_DIR::RIGHT;
                ai->_skillIconAnimObj = *icon;
                ai->_acquireFX = *fx;
                break;
            }
        }
        go->SetActive(true);
        return e;
    }

    // A touchable piece across the track at depth z with the behaviour `T`.
    template <class T>
    T* MakePiece(float z, float width = 8.f) {
        auto* go = engine::GameObject::Create("Piece");
        go->SetLayer(engine::Layers::NameToLayer("Enemy"));
        go->transform()->SetPosition({0.f, 0.f, z});
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // One unit deep: a piece at z 4 covers 3.5 to 4.5. That is more than the 0.42 or so the
        // player moves in a step, so it can't be stepped over. The height of 2 reaches one unit
        // above and below the piece's position.
        box->size = {width, 2.f, 1.f};
        track_ = go->AddComponent<Kestrun::BattleTrack>();
        T* ai = go->AddComponent<T>();
        go->SetActive(true);
        return ai;
    }

    // Counts over the whole record of the backend, so a test that expects 1 also fails when a pad
    // fires twice.
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (const auto& r : audio().played())
            if (r.clip == clip) ++n;
        return n;
    }
    // Needs an audio system that runs on the null backend; neither pointer is checked.
    const engine::NullAudioBackend& audio() const { return *engine::AudioSystem::Current()->nullBackend(); }

    // Runs until the player's phase leaves RUNNING (at most two seconds).
    void RunIntoIt() {
        // Also stops when the player dies, and says nothing about why it stopped, so callers have
        // to check the phase themselves.
        for (int i = 0; i < 120 && player->Phase() == E_PlayerPhase::RUNNING && player->isAlive(); ++i)
            Step();
    }

    Kestrun::BattleTrack* track_ = nullptr;
};

class JumpPadTest : public TraversalPiecesTest, public testing::WithParamInterface<PadCase> {};

TEST_P(JumpPadTest, TouchingThePadThrowsItsMove) {
    const PadCase& c = GetParam();
    engine::GameObject* icon = nullptr;
    engine::GameObject* fx = nullptr;
    Kestrun::Enemy* pad = MakePad(c.pad, 5.f, &icon, &fx);
    // One step for the pad to set up its icon and effect, while the player is still short of it.
    Step();
    EXPECT_EQ(icon->activeSelf(), c.hasIcon);
    EXPECT_EQ(fx->activeSelf(), !c.hasIcon);
    RunIntoIt();
    EXPECT_EQ(player->Phase(), c.phase);
    EXPECT_TRUE(pad->isAlive());  // passed, never fought
    // Winning a fight would have raised the level, so 1 shows the pad was not taken as an enemy.
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(Played(c.sound), 1u);
    EXPECT_TRUE(bm->camAni->IsInState(0, c.cameraState));
    // The touch swaps the two: the icon goes and the effect comes on.
    if (c.hasIcon) {
        EXPECT_FALSE(icon->activeSelf());
        EXPECT_TRUE(fx->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Pads, JumpPadTest, testing::ValuesIn(kPadCases),
                         [](const testing::TestParamInfo<PadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TraversalPiecesTest, APieceSaysItIsTrackAndOneWithoutBehaviourDoesNothing) {
    auto* go = engine::GameObject::Create("Bare");
    auto* t = go->AddComponent<Kestrun::BattleTrack>();
    Step();
    EXPECT_EQ(t->objectType, Kestrun::BattleObjectType::TRACK);
    // The contact is handed over directly, so the bare piece needs no collider and no place on the
    // track.
    player->CollisionProc(go);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_TRUE(player->isAlive());
}

TEST_F(TraversalPiecesTest, AFallZoneDropsTheCharacterAndTheDeathPieceBelowEndsIt) {
    MakePiece<Kestrun::AI_Track_FallZoneStarter>(4.f);
    auto* die = MakePiece<Kestrun::AI_Track_FallDie>(0.f, 40.f);
    // The piece is moved before the next step, so the runner doesn't meet it at its first place on
    // the track. Depth 1 scaled by 40 around z 20 covers 0 to 40, and height 2 around y -8 covers
    // -9 to -7.
    die->transform()->SetPosition({0.f, -8.f, 20.f});
    die->transform()->SetLocalScale({1.f, 1.f, 40.f});
    for (int i = 0; i < 30 && !player->rigid->useGravity; ++i) Step();
    // Stops here if the fall never began; the next loop would otherwise step for three seconds to
    // no purpose.
    ASSERT_TRUE(player->rigid->useGravity);
    // A kinematic body ignores gravity, so both flags have to change for a real fall.
    EXPECT_FALSE(player->rigid->isKinematic);
    for (int i = 0; i < 180 && player->isAlive(); ++i) Step();
    EXPECT_TRUE(player->isDead());
    // The cause of death tells the fall from any other way to die.
    EXPECT_EQ(player->DieType(), Kestrun::E_DieType::DIE_FALL);
}

TEST_F(TraversalPiecesTest, TheFarEdgeOfAGapEndsAWallRideAndCatchesTheBody) {
    // The ride is entered directly, without a pad. Ten steps must carry it from the enter phase
    // into the ride itself, on which the loop below depends.
    player->EnterWallRideMode(E_DIR::RIGHT);
    Step(10);
    ASSERT_EQ(player->Phase(), E_PlayerPhase::WALL_RIDING_R_ING);
    // Makes the body fall first, so that the last two checks prove the edge caught it and don't
    // just find it as it was.
    player->StartFall();
    // The rider at x 4.7 with its body at y 3 meets a wide exit piece.
    auto* exit = MakePiece<Kestrun::AI_Track_FallZoneExiter>(player->transform()->position().z + 6.f, 12.f);
    // Raised by 3, the box covers y 2 to 4 around the body. Its width of 12 reaches x 6 and so
    // takes in the rider at 4.7; the default 8 would end at 4.
    exit->transform()->SetPosition(exit->transform()->position() + glm::vec3(0.f, 3.f, 0.f));
    for (int i = 0; i < 60 && player->Phase() == E_PlayerPhase::WALL_RIDING_R_ING; ++i) Step();
    EXPECT_EQ(player->Phase(), E_PlayerPhase::WALL_RIDING_R_EXIT);
    EXPECT_TRUE(player->rigid->isKinematic);
    EXPECT_FALSE(player->rigid->useGravity);
}

TEST_F(TraversalPiecesTest, TheRailStartPutsTheCharacterOnItsRail) {
    auto* start = MakePiece<Kestrun::AI_Track_GrindRail>(4.f);
    auto* railGo = engine::GameObject::Create("Rail");
    auto* rail = railGo->AddComponent<Quillnest::Util::SplinePath>();
    rail->controlPoints = {{0, 1, 4}, {0, 2, 20}, {0, 1, 40}};
    // The rail is set after the piece was switched on but before any step, so the piece has to
    // look it up on contact.
    start->_splineObj = rail;
    RunIntoIt();
    EXPECT_EQ(player->Phase(), E_PlayerPhase::GRINDRAIL);
    EXPECT_EQ(player->CurSplineObj(), rail);
}

TEST_F(TraversalPiecesTest, ARailStartWithoutARailLeavesTheRunAlone) {
    MakePiece<Kestrun::AI_Track_GrindRail>(4.f);
    // Thirty steps at speed 25 are about 12 units, well past the piece at z 4, so the contact has
    // happened by then.
    Step(30);
    EXPECT_EQ(player->Phase(), E_PlayerPhase::RUNNING);
    EXPECT_EQ(player->CurSplineObj(), nullptr);
}

TEST_F(TraversalPiecesTest, LayoutMarkersOfAWaveAreSwitchedOffNestedOnesToo) {
    auto* wave = engine::GameObject::Create("Wave");
    auto* group = engine::GameObject::Create("Walls");
    group->transform()->SetParent(wave->transform(), false);
    std::vector<engine::GameObject*> markers;
    for (auto type :
         {Kestrun::E_TrackType::WALL_L, Kestrun::E_TrackType::WALL_R, Kestrun::E_TrackType::BLANK}) {
        auto* m = engine::GameObject::Create("Marker");
        // The list is empty for the first marker only: that one hangs on the wave itself, the
        // other two one level deeper in the group.
        m->transform()->SetParent(markers.empty() ? wave->transform() : group->transform(), false);
        m->AddComponent<Kestrun::BattleTrackMaker>()->trackType = type;
        markers.push_back(m);
    }
    markers.back()->SetActive(false);  // an inactive one is found as well
    // The count is of markers found, not of markers changed: the one switched off above is among
    // the 3.
    EXPECT_EQ(Kestrun::BattleTrackMaker::DeactivateAll(wave), 3);
    for (auto* m : markers) EXPECT_FALSE(m->activeSelf());
    // The group carries no marker of its own and must stay on, or whatever else it held would
    // vanish with the markers.
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(Kestrun::BattleTrackMaker::DeactivateAll(nullptr), 0);
}

}  // namespace
}  // namespace stage_test
