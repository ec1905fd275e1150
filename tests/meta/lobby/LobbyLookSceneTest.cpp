// The lobby as a player sees it in the shipped game scene, measured through the
// main camera and the UI frame: the camera shows the character from in front
// with the track running up the screen and blends into the run camera when the
// run starts; the developer stage row and the tutorial cover none of the
// controls; the level label sits just above the head; and the character's move
// effects are wired and really emit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/core/BuildSetting.h"
#include "data/profile/User.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UiFrame.h"
#include "meta/lobby/GameSceneFixture.h"
#include "presentation/CharacterSkin.h"
#include "run/BattleManager.h"
#include "run/ILobbyCanvas.h"
#include "run/Player.h"

namespace {

using Kestrun::BattleManager;
using Kestrun::E_GamePhase;
using Kestrun::Player;
using Quillnest::BuildTools::BuildSetting;

// The run camera's pose under the rig, which the lobby camera blends into.
constexpr glm::vec3 kRunCameraPosition{0.f, 7.5f, -12.f};
constexpr glm::vec3 kRunCameraAngles{22.f, 0.f, 0.f};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect r = engine::Intersect(a, b);
    return r.width > 0.f && r.height > 0.f;
}

// What a text's glyphs cover on screen (its runs), narrower than its box.
engine::Rect GlyphRect(const engine::UiDraw& text) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const engine::UiTextRun& run : text.runs) {
        lo = glm::min(lo, glm::vec2(run.position.x, run.position.y - run.size));
        hi = glm::max(hi, glm::vec2(run.position.x + run.width, run.position.y));
    }
    if (hi.x < lo.x) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class LobbyLookSceneTest : public game_scene_test::GameSceneTest {
  protected:
    void TearDown() override {
        GameSceneTest::TearDown();
        BuildSetting::Reset();
    }

    // A development build (the stage row shows) at a stage whose lobby offers
    // the upgrade buttons too.
    BattleManager* Open(int stage = 2) {
        BuildSetting s = BuildSetting::singleton();
        s._dev = true;
        BuildSetting::Override(s);
        Quillnest::Core::User::SetStage(stage);
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
        Step(2);
        return BattleManager::Find();
    }

    bool StartRun(BattleManager* bm) {
        if (!engine::ui::PressButton("LobbyCanvas/Lobby/StartArea")) return false;
        Step();
        return bm->phase == E_GamePhase::RUNNING;
    }
    // The game scene's player in the lobby, or in a run with the camera settled
    // behind it; nullptr when the scene or the run does not come up.
    Player* OpenPlayer(bool running) {
        BattleManager* bm = Open();
        Player* p = bm ? bm->player.Get() : nullptr;
        if (!p || !running) return p;
        if (!StartRun(bm)) return nullptr;
        Step(70);
        return p;
    }

    static engine::Transform* CameraTransform() {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->transform() : nullptr;
    }

    // The screen rectangle (pixels, origin bottom-left) of every mesh under
    // `root` that is drawn, or a zero rectangle when none is.
    static engine::Rect ScreenBounds(engine::Transform* root) {
        engine::Camera* cam = engine::Camera::main();
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (auto* filter : root->gameObject()->GetComponentsInChildren<engine::MeshFilter>()) {
            auto* renderer = filter->gameObject()->GetComponent<engine::MeshRenderer>();
            auto mesh = filter->sharedMesh();
            if (!renderer || !mesh) continue;
            const engine::Bounds b = mesh->bounds();
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                       i & 4 ? b.max.z : b.min.z};
                const glm::vec3 s = cam->WorldToScreenPoint(filter->transform()->TransformPoint(corner));
                lo = glm::min(lo, glm::vec2(s));
                hi = glm::max(hi, glm::vec2(s));
            }
        }
        if (hi.x < lo.x) return {};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    static engine::Transform* Head(Player* p) {
        Kestrun::Common::CharacterSkin* skin = p ? p->Skin() : nullptr;
        return skin ? skin->transform()->Find("Hips/Head") : nullptr;
    }

    // The player's level label: the draw of the object its text lives on.
    static const engine::UiDraw* LevelLabel(const engine::UiFrame& frame, Player* p) {
        engine::Text* label = p->levelText.Get();
        if (!label) return nullptr;
        for (const auto& d : frame.draws)
            if (d.kind == engine::UiDraw::Kind::Text && d.object == label->gameObject()->name() &&
                d.text == label->text)
                return &d;
        return nullptr;
    }
};

TEST_F(LobbyLookSceneTest, TheLobbyCameraFacesTheCharacterWithTheTrackRunningUpTheScreen) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    engine::Transform* cam = CameraTransform();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(p->Skin(), nullptr);

    const glm::vec3 look = cam->forward();
    EXPECT_GT(look.z, 0.85f) << "the camera looks up the track, not across or back along it";
    EXPECT_LT(look.y, 0.f) << "and down onto it";

    // Seen from the front and a little to the side: the character turns to the
    // camera, but not square on.
    const glm::vec3 facing = p->Skin()->transform()->forward();
    glm::vec3 toCamera = cam->position() - p->transform()->position();
    toCamera.y = 0.f;
    const float cosine =
        glm::dot(glm::normalize(glm::vec3(facing.x, 0.f, facing.z)), glm::normalize(toCamera));
    EXPECT_GT(cosine, 0.5f) << "the face is towards the camera";
    EXPECT_LT(cosine, 0.999f) << "three-quarters, not square on";

    // The whole character is on screen and clear of the menu column.
    const glm::vec2 screen = engine::Camera::main()->pixelSize();
    const engine::Rect body = ScreenBounds(p->Skin()->transform());
    ASSERT_GT(body.width, 0.f);
    EXPECT_GE(body.xMin(), 0.f);
    EXPECT_LE(body.xMax(), screen.x);
    EXPECT_GE(body.yMin(), 0.f);
    EXPECT_LE(body.yMax(), screen.y);
    EXPECT_GT(body.height, screen.y * 0.15f) << "large enough to see the skin";
    const engine::UiFrame frame = engine::UiFrame::Collect();
    for (const char* entry : {"ChangeColor", "Skin", "Weapon"}) {
        const engine::UiDraw* d = frame.Find(entry);
        ASSERT_NE(d, nullptr) << entry;
        EXPECT_FALSE(Overlap(d->screen, body)) << entry;
    }
}

TEST_F(LobbyLookSceneTest, StartingTheRunBlendsTheLobbyCameraIntoTheRunCamera) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    engine::Transform* cam = CameraTransform();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 lobby = cam->localPosition();
    Step(30);
    EXPECT_LT(glm::distance(cam->localPosition(), lobby), 1e-4f) << "the lobby camera holds still";
    ASSERT_GT(glm::distance(lobby, kRunCameraPosition), 1.f);

    ASSERT_TRUE(StartRun(bm));
    Step(23);  // about 0.4 s into the blend
    const glm::vec3 mid = cam->localPosition();
    const float whole = glm::distance(lobby, kRunCameraPosition);
    EXPECT_GT(glm::distance(mid, lobby), whole * 0.2f) << "moving away from the lobby pose";
    EXPECT_GT(glm::distance(mid, kRunCameraPosition), whole * 0.2f) << "not there yet: a blend, not a cut";

    Step(60);
    const glm::vec3 run = cam->localPosition();
    EXPECT_NEAR(run.x, kRunCameraPosition.x, 1e-3f);
    EXPECT_NEAR(run.y, kRunCameraPosition.y, 1e-3f);
    EXPECT_NEAR(run.z, kRunCameraPosition.z, 1e-3f);
    const glm::vec3 angles = cam->localEulerAngles();
    EXPECT_NEAR(angles.x, kRunCameraAngles.x, 0.05f);
    EXPECT_NEAR(std::remainder(angles.y, 360.f), kRunCameraAngles.y, 0.05f);
}

TEST_F(LobbyLookSceneTest, AfterTheFinalAttackTheCameraHoldsTheCharacterInView) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(StartRun(bm));
    Step(30);
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    Step(70);
    bm->SwitchPhase(E_GamePhase::ENDGAME_CLIMAX);
    ASSERT_EQ(bm->phase, E_GamePhase::ENDGAME_CLIMAX);
    Step(100);  // past the swing, holding
    const glm::vec2 screen = engine::Camera::main()->pixelSize();
    const engine::Rect body = ScreenBounds(p->Skin()->transform());
    ASSERT_GT(body.width, 0.f);
    const glm::vec2 middle = body.center();
    EXPECT_GT(middle.x, 0.f);
    EXPECT_LT(middle.x, screen.x);
    EXPECT_GT(middle.y, 0.f);
    EXPECT_LT(middle.y, screen.y);
    EXPECT_GT(body.height, screen.y * 0.1f) << "close enough to see the victory";
}

TEST_F(LobbyLookSceneTest, TheStageLabelsPanelLeavesWithTheLabelForTheResult) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bm->UIMain(), nullptr);
    const auto stageDraws = [] {
        size_t n = 0;
        for (const auto& d : engine::UiFrame::Collect().draws)
            if (d.object == "Stage") ++n;
        return n;
    };
    EXPECT_EQ(stageDraws(), 2u) << "the panel and its text";
    bm->UIMain()->ShowResultView(false);
    Step();
    EXPECT_EQ(stageDraws(), 0u) << "no empty panel left behind the result's title";
}

struct ScreenCase {
    const char* name;
    int width, height;
};

class LobbyLayoutTest : public LobbyLookSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LobbyLayoutTest, TheStageRowAndTheTutorialCoverNoControlAndTheLabelSitsBelowTheTopBar) {
    input().SetScreenSize(GetParam().width, GetParam().height);
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Step(2);  // the canvases laid out for this screen
    const engine::UiFrame frame = engine::UiFrame::Collect();
    const engine::UiDraw* row = frame.Find("StageCheat");
    const engine::UiDraw* tutorial = frame.Find("Message");
    const engine::UiDraw* label = LevelLabel(frame, bm->player.Get());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(label, nullptr);

    // What the player uses or reads in the lobby.
    // What the player uses or reads in the lobby ("Frame" is the coin counter's).
    for (const char* object :
         {"ChangeColor", "Skin", "Weapon", "StartLevel", "OfflineReward", "Stage", "Frame"}) {
        const engine::UiDraw* d = frame.Find(object);
        ASSERT_NE(d, nullptr) << object;
        EXPECT_FALSE(Overlap(row->screen, d->screen)) << "the stage row covers " << object;
        EXPECT_FALSE(Overlap(tutorial->screen, d->screen)) << "the tutorial covers " << object;
        EXPECT_FALSE(Overlap(GlyphRect(*label), d->screen)) << "the level label meets " << object;
    }
    ASSERT_GT(GlyphRect(*label).width, 0.f);
    EXPECT_FALSE(Overlap(row->screen, GlyphRect(*label))) << "the stage row covers the level label";
    EXPECT_FALSE(Overlap(row->screen, tutorial->screen));

    // The tutorial reads under the character's feet, not across them.
    const engine::Rect body = ScreenBounds(bm->player.Get()->Skin()->transform());
    const engine::UiDraw* hand = frame.Find("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(Overlap(tutorial->screen, body))
        << "tutorial y " << tutorial->screen.yMin() << ".." << tutorial->screen.yMax() << ", body y "
        << body.yMin() << ".." << body.yMax();
    EXPECT_LT(tutorial->screen.yMax(), body.yMin());
    EXPECT_FALSE(Overlap(hand->screen, body));
}

INSTANTIATE_TEST_SUITE_P(Screens, LobbyLayoutTest,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960},
                                           ScreenCase{"Phone1080x1920", 1080, 1920},
                                           ScreenCase{"TallPhone1080x2340", 1080, 2340},
                                           ScreenCase{"Landscape1280x720", 1280, 720},
                                           ScreenCase{"Tablet1536x2048", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    int width, height;
    bool running;
};

class ScreenShapeTest : public LobbyLookSceneTest, public ::testing::WithParamInterface<ShapeCase> {};

// The world and the UI keep their proportions on every window shape: the head
// (a rigid part, so the running pose does not change its size) measured
// against a UI element of the same moment, on the reference portrait screen
// and then on the shape of the case.
TEST_P(ScreenShapeTest, TheCharacterKeepsItsSizeNextToTheUiAndStaysOnScreen) {
    input().SetScreenSize(1080, 1920);
    Player* p = OpenPlayer(GetParam().running);
    ASSERT_NE(p, nullptr);
    // The skin shop's entry in the lobby, the coin counter's frame in the run.
    const char* element = GetParam().running ? "Frame" : "Skin";
    struct Measure {
        engine::Rect head, ui;
        glm::vec2 screen;
    };
    const auto measure = [&]() -> Measure {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        const engine::UiDraw* d = frame.Find(element);
        if (!d) return {};
        return {ScreenBounds(Head(p)), d->screen, engine::Camera::main()->pixelSize()};
    };
    const Measure reference = measure();
    ASSERT_GT(reference.head.height, 0.f);
    ASSERT_GT(reference.ui.height, 0.f) << element;

    input().SetScreenSize(GetParam().width, GetParam().height);
    Step(2);
    const Measure shaped = measure();
    ASSERT_GT(shaped.head.height, 0.f);
    ASSERT_GT(shaped.ui.height, 0.f) << element;
    EXPECT_NEAR((shaped.head.height / shaped.ui.height) / (reference.head.height / reference.ui.height), 1.f,
                0.08f)
        << "head " << shaped.head.height << " px next to " << element << " " << shaped.ui.height << " px";
    const float referenceAspect = reference.screen.x / reference.screen.y;
    if (shaped.screen.x / shaped.screen.y >= referenceAspect) {
        EXPECT_NEAR((shaped.head.height / shaped.screen.y) / (reference.head.height / reference.screen.y),
                    1.f, 0.05f)
            << "as wide as portrait or wider: the same share of the screen's height";
    } else {
        EXPECT_NEAR((shaped.head.height / shaped.screen.x) / (reference.head.height / reference.screen.x),
                    1.f, 0.05f)
            << "taller than portrait: the same share of the screen's width";
    }

    const engine::Rect body = ScreenBounds(p->Skin()->transform());
    ASSERT_GT(body.width, 0.f);
    EXPECT_GE(body.xMin(), 0.f);
    EXPECT_LE(body.xMax(), shaped.screen.x);
    EXPECT_GE(body.yMin(), 0.f);
    EXPECT_LE(body.yMax(), shaped.screen.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(ShapeCase{"LobbyLandscape1280x720", 1280, 720, false},
                                           ShapeCase{"LobbyTablet1536x2048", 1536, 2048, false},
                                           ShapeCase{"LobbyTallPhone1080x2340", 1080, 2340, false},
                                           ShapeCase{"LobbyPhone540x960", 540, 960, false},
                                           ShapeCase{"RunLandscape1280x720", 1280, 720, true},
                                           ShapeCase{"RunTablet1536x2048", 1536, 2048, true},
                                           ShapeCase{"RunTallPhone1080x2340", 1080, 2340, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResultCase {
    const char* name;
    int width, height;
    int bodyScaleIndex;  // transcend step; 0 is the normal size
};

class ResultFramingTest : public LobbyLookSceneTest, public ::testing::WithParamInterface<ResultCase> {};

// After the finish the result counts the coins up on a panel over the scene;
// the character who won them stands in view below it, not behind it or the
// title, for as long as the count runs.
TEST_P(ResultFramingTest, TheCharacterStandsClearOfTheBonusPanelWhileItCountsUp) {
    input().SetScreenSize(GetParam().width, GetParam().height);
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    engine::Animator* animator = p->animator.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(StartRun(bm));
    Step(30);
    p->SetTranscendBodyScale(GetParam().bodyScaleIndex);
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    Step(70);
    bm->SwitchPhase(E_GamePhase::ENDGAME_CLIMAX);
    // The finish line is reached after the final attack's leap has landed.
    Step();
    for (int i = 0; i < 600 && animator->GetCurrentStateName(0) == "EndGame_Finish"; ++i) Step();
    ASSERT_NE(animator->GetCurrentStateName(0), "EndGame_Finish");
    bm->SwitchPhase(E_GamePhase::ENDGAME_FINISH);

    const auto countUp = [] {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        const engine::UiDraw* panel = frame.Find("IncreaseCoin");
        const engine::UiDraw* band = frame.Find("TitleBand");
        if (!panel || !band || !frame.IsVisible(*panel)) return std::pair<engine::Rect, engine::Rect>{};
        return std::pair{panel->screen, band->screen};
    };
    for (int i = 0; i < 400 && countUp().first.width <= 0.f; ++i) Step();
    ASSERT_GT(countUp().first.width, 0.f) << "the count-up shows";

    const glm::vec2 screen = engine::Camera::main()->pixelSize();
    // Through the bonus's count, a frame in every few.
    for (int frame = 0; frame < 60; frame += 6) {
        const auto [panel, title] = countUp();
        ASSERT_GT(panel.width, 0.f) << "still counting at frame " << frame;
        const engine::Rect body = ScreenBounds(p->Skin()->transform());
        ASSERT_GT(body.width, 0.f);
        EXPECT_GT(body.height, screen.y * 0.12f) << "large enough to see";
        EXPECT_GE(body.xMin(), 0.f);
        EXPECT_LE(body.xMax(), screen.x);
        EXPECT_GE(body.yMin(), 0.f);
        EXPECT_LE(body.yMax(), screen.y);
        const auto covered = [&body](const engine::Rect& ui) {
            const engine::Rect r = engine::Intersect(body, ui);
            if (r.width <= 0.f || r.height <= 0.f) return 0.f;
            return r.width * r.height / (body.width * body.height);
        };
        EXPECT_LT(covered(panel), 0.1f)
            << "frame " << frame << ": body y " << body.yMin() << ".." << body.yMax() << ", panel y "
            << panel.yMin() << ".." << panel.yMax();
        EXPECT_LT(covered(title), 0.1f) << "frame " << frame;
        Step(6);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultFramingTest,
                         ::testing::Values(ResultCase{"Phone540x960", 540, 960, 0},
                                           ResultCase{"Phone1080x1920", 1080, 1920, 0},
                                           ResultCase{"TallPhone1080x2340", 1080, 2340, 0},
                                           ResultCase{"Landscape1280x720", 1280, 720, 0},
                                           ResultCase{"Tablet1536x2048", 1536, 2048, 0},
                                           ResultCase{"Phone540x960LargestBody", 540, 960, 4},
                                           ResultCase{"TallPhone1080x2340LargestBody", 1080, 2340, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    const char* name;
    bool running;
    int bodyScaleIndex;  // transcend step; 0 is the normal size
};

class LevelLabelTest : public LobbyLookSceneTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LevelLabelTest, SitsJustAboveTheHead) {
    Player* p = OpenPlayer(GetParam().running);
    ASSERT_NE(p, nullptr);
    p->SetTranscendBodyScale(GetParam().bodyScaleIndex);
    Step();
    engine::Transform* head = Head(p);
    ASSERT_NE(head, nullptr);
    const engine::Rect top = ScreenBounds(head);
    ASSERT_GT(top.height, 0.f);
    const engine::UiFrame frame = engine::UiFrame::Collect();
    const engine::UiDraw* label = LevelLabel(frame, p);
    ASSERT_NE(label, nullptr);
    const float gap = label->screen.center().y - top.yMax();
    EXPECT_GT(gap, 0.f) << "the label's middle is above the head";
    EXPECT_LT(gap, label->screen.height) << "and not floating a label's height or more above it";
}

INSTANTIATE_TEST_SUITE_P(States, LevelLabelTest,
                         ::testing::Values(LabelCase{"Lobby", false, 0}, LabelCase{"Running", true, 0},
                                           LabelCase{"RunningBiggerBody", true, 2},
                                           LabelCase{"RunningLargestBody", true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EffectCase {
    const char* name;
    engine::Ref<engine::GameObject> Player::*field;
    bool (Player::*move)();  // the move that switches it on, or none to switch it by hand
};

class PlayerEffectTest : public LobbyLookSceneTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(PlayerEffectTest, IsWiredStartsOffAndEmitsWhenItsMoveSwitchesItOn) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_NE(p, nullptr);
    engine::GameObject* fx = (p->*GetParam().field).Get();
    ASSERT_NE(fx, nullptr) << "the field is wired";
    EXPECT_TRUE(fx->transform()->IsChildOf(p->transform())) << "it travels with the character";
    EXPECT_FALSE(fx->activeSelf()) << "off until its move";
    const auto systems = fx->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty()) << "a real effect";

    ASSERT_TRUE(StartRun(bm));
    if (GetParam().move) {
        ASSERT_TRUE((p->*GetParam().move)());
    } else {
        fx->SetActive(true);
    }
    Step(6);
    EXPECT_TRUE(fx->activeInHierarchy());
    size_t particles = 0;
    for (const auto* s : systems) particles += s->particleCount();
    EXPECT_GT(particles, 0u) << "switching it on plays it";
}

INSTANTIATE_TEST_SUITE_P(Effects, PlayerEffectTest,
                         ::testing::Values(EffectCase{"Jump", &Player::jumpFX, &Player::Jump},
                                           EffectCase{"FlashStrike", &Player::skillActivatedFX,
                                                      &Player::Jump_Ilsum},
                                           EffectCase{"GrindRail", &Player::_grindFX, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyLookSceneTest, TheJumpTrailGoesOffWhenTheJumpLands) {
    BattleManager* bm = Open();
    ASSERT_NE(bm, nullptr);
    Player* p = bm->player.Get();
    ASSERT_TRUE(StartRun(bm));
    ASSERT_TRUE(p->Jump());
    Step(6);
    ASSERT_NE(p->jumpFX.Get(), nullptr);
    EXPECT_TRUE(p->jumpFX.Get()->activeSelf());
    Step(70);  // past the one-second jump
    EXPECT_FALSE(p->jumpFX.Get()->activeSelf());
}

}  // namespace
