// A small stage on a fresh engine: a battle manager with its layers, a player
// with a body, label and pop-ups, enemies and diamonds made to order, effect
// templates given in memory, and a fresh profile folder. Shared by the run and
// the encounters suites.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/profile/ProfileTestSupport.h"
#include "encounters/BaseItemAI.h"
#include "encounters/BattleItem.h"
#include "encounters/Enemy.h"
#include "encounters/EnemyInitializer.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/BasePopup.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/ILobbyCanvas.h"
#include "run/Player.h"
#include "run/UI_PlayerAddLevelText.h"
#include "support/EngineFixture.h"

namespace stage_test {

// A lobby that records what the battle manager asked of it.
class FakeLobby : public engine::Component, public Kestrun::ILobbyCanvas {
  public:
    // Keeps the callbacks so that a test can press play or change the colour by calling them. The
    // counter shows how often the manager set the lobby up.
    void Init(std::function<void()> onPlay, std::function<void(int32_t)> onColour) override {
        onPlayIngame = std::move(onPlay);
        onChangeSkinColor = std::move(onColour);
        ++initCalls;
    }
    void SetVisibleLobbyUI(bool visible) override { lobbyVisible = visible; }
    void SetStageNumber(const std::string& text) override { stageText = text; }
    // Counts the calls as well as keeping the last outcome, so a result shown twice can be told
    // from one shown once.
    void ShowResultView(bool bossDefeated) override {
        ++resultShown;
        resultBossDefeated = bossDefeated;
    }
    std::function<void()> onPlayIngame;
    std::function<void(int32_t)> onChangeSkinColor;
    int initCalls = 0;
    bool lobbyVisible = false;
    std::string stageText;
    int resultShown = 0;
    bool resultBossDefeated = false;
};

class StageTest : public testing_support::EngineTest {
  protected:
    // Only the settings the tests lean on. The slow motion value halves the game clock, which
    // makes a one-second move take 120 frames instead of 60.
    static constexpr const char* kConfig = R"({"Player_Trans_BodyScaleMult": [1.0, 1.3, 1.6],
                                               "SYS_SlowMotionTimeScaleMult": 0.5})";

    // The engine comes first because everything else lives on it. The profile folder is opened
    // before the user data is initialised, and the config and effect texts are registered before a
    // test builds its stage.
    void SetUp() override {
        EngineTest::SetUp();
        profile_.Open();
        Quillnest::Core::User::Init();
        engine::Layers::ResetToDefaults();
        AddText(Kestrun::SO_StageConfigData::kAssetPath, kConfig);
        for (const char* fx : {"FX_slash_01", "FX_hit_01", "FX_Lvup_Small", "FX_Lvup_Big", "FX_Change"})
            AddText(std::string("Prefabs/Effects/") + fx, std::string(R"({"name": ")") + fx + R"("})");
        input().SetScreenSize(800, 600);
    }
    // Clears what is held statically and would otherwise reach the next test: memory texts, pooled
    // objects and the click sound player. The pool is released while the engine still exists, and
    // the profile closes last, the reverse of SetUp.
    void TearDown() override {
        for (const auto& p : memory_) engine::Resources::RemoveMemoryText(p);
        Kestrun::ObjectPoolingManager::ReleasePool();
        Kestrun::BasePopup::SetClickSoundPlayer(nullptr);
        EngineTest::TearDown();
        profile_.Close();
    }

    void AddText(const std::string& path, const std::string& text) {
        engine::Resources::AddMemoryText(path, text);
        // Remembered so that TearDown can take exactly these texts away again. Tests should add
        // texts through here rather than straight to Resources.
        memory_.push_back(path);
    }
    engine::InputDevice& input() { return engine_->Service<engine::InputDevice>(); }
    // Dereferences the current audio system and its null backend, so it may be used only while the
    // engine is up and running on that backend.
    engine::NullAudioBackend& audio() { return *engine::AudioSystem::Current()->nullBackend(); }

    // Clips made here differ in nothing but their name, which is what a test can use to tell which
    // sound was played.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 100, 1, 1000);
    }

    // The battle manager, player and layers; Start runs on the next Step.
    void BuildStage(bool withLobby = true) {
        auto* root = engine::GameObject::Create("Battle");
        // Kept inactive while the fields are filled, so that the manager does not wake up with
        // layers, sounds or player still unset. The activation at the end must stay after the last
        // assignment.
        root->SetActive(false);
        bm = root->AddComponent<Kestrun::BattleManager>();
        bm->enemyLayer = engine::GameObject::Create("EnemyLayer")->transform();
        bm->effectLayer = engine::GameObject::Create("EffectLayer")->transform();
        bm->objectPoolLayer = engine::GameObject::Create("ObjectPoolLayer")->transform();
        bm->cameraContainer = engine::GameObject::Create("CameraRig")->transform();
        bm->deadMat = std::make_shared<engine::Material>();
        bm->sfx_hit = Clip("sfx_hit");
        bm->sfx_hit2 = Clip("sfx_hit2");
        bm->sfx_hit_final = Clip("sfx_hit_final");
        bm->diaSFX = Clip("diaSFX");
        bm->koSFX = Clip("koSFX");
        bm->applauseSFX = Clip("applauseSFX");
        // Without a lobby both the manager's reference and the fixture's pointer stay null, and
        // StartRunning then fails its first assertion.
        if (withLobby) {
            lobby = engine::GameObject::Create("Lobby")->AddComponent<FakeLobby>();
            bm->_uiMain = lobby;
        }
        player = MakePlayer();
        bm->player = player;
        root->SetActive(true);
    }

    // Builds the player inactive and activates it only when skin, canvas, label, icon and pop-ups
    // are attached, so its start-up code finds them in place.
    Kestrun::Player* MakePlayer() {
        auto* go = engine::GameObject::Create("Player");
        go->SetLayer(engine::Layers::NameToLayer("Ally"));
        go->SetActive(false);
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Moves place the body through its transform, so physics must leave it alone until a fall
        // hands it over.
        body->isKinematic = true;
        go->AddComponent<engine::BoxCollider>()->size = {1.f, 2.f, 1.f};
        auto* p = go->AddComponent<Kestrun::Player>();
        auto* skin = engine::GameObject::Create("Skin");
        skin->transform()->SetParent(go->transform(), false);
        p->skinRoot = skin->transform();
        auto* canvas = engine::GameObject::Create("PlayerCanvas");
        // The label, the dead icon and both pop-ups hang under this canvas, so shifting the canvas
        // during a wall ride carries them along.
        canvas->transform()->SetParent(go->transform(), false);
        p->playerCanvas = canvas;
        auto* label = engine::GameObject::Create("Level");
        label->transform()->SetParent(canvas->transform(), false);
        label->AddComponent<engine::RectTransform>();
        p->levelText = label->AddComponent<engine::Text>();
        auto* deadIcon = engine::GameObject::Create("DeadIcon");
        deadIcon->transform()->SetParent(canvas->transform(), false);
        p->deadLevelIcon = deadIcon;
        p->addLevelText = MakePopup("AddLevel", canvas->transform());
        p->minusLevelText = MakePopup("MinusLevel", canvas->transform());
        // Effects are anchored at the player's own root, so they need no separate object in the
        // stage.
        p->FX_Anchor = go->transform();
        p->basicSlashFxs = {"FX_slash_01"};
        p->basicHitFxs = {"FX_hit_01"};
        p->finalMovementFXs = {"FX_hit_10"};
        go->SetActive(true);
        return p;
    }

    // The pop-up and its text share one object, which is left hidden. It is up to the player to
    // show it when the level changes.
    static Kestrun::UI_PlayerAddLevelText* MakePopup(const char* name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->AddComponent<engine::RectTransform>();
        auto* pop = go->AddComponent<Kestrun::UI_PlayerAddLevelText>();
        pop->levelDeltaText = go->AddComponent<engine::Text>();
        go->SetActive(false);
        return pop;
    }

    // An enemy of `level` at (x, 0, z) whose settings come from an initializer,
    // as the templates give them.
    Kestrun::Enemy* MakeEnemy(int level, float z, float x = 0.f,
                              const std::function<void(Kestrun::EnemyInitializer&)>& tune = {}) {
        auto* go = engine::GameObject::Create("Enemy_" + std::to_string(level));
        go->SetLayer(engine::Layers::NameToLayer("Enemy"));
        go->transform()->SetPosition({x, 0.f, z});
        // Inactive until the initializer is complete, because its settings are meant to be read
        // when the enemy wakes. Changing them after this function returns is not the same as
        // passing `tune`.
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A trigger reports the contact without blocking the player's way.
        box->isTrigger = true;
        box->size = {1.f, 2.f, 1.f};
        auto* e = go->AddComponent<Kestrun::Enemy>();
        auto* init = go->AddComponent<Kestrun::EnemyInitializer>();
        init->initialLevel = level;
        init->unitType = Kestrun::E_UnitType::E_BASIC;
        auto* model = engine::GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        auto* part = engine::GameObject::Create("Part");
        part->transform()->SetParent(model->transform(), false);
        // A new material for every enemy, so a change to one enemy's material cannot show on
        // another.
        part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
        init->model = model;
        // Runs after the defaults and before activation, so it can override any of them, the level
        // included. The default argument is an empty function, and calling that would throw, hence
        // the test.
        if (tune) tune(*init);
        go->SetActive(true);
        return e;
    }

    // A track object as the wave templates make it (a pad, a line, a portal):
    // an enemy of `type` the player always passes and never fights.
    Kestrun::Enemy* MakePassableEnemy(Kestrun::E_UnitType type, float z) {
        // The type is captured by value. Level 1 is only a placeholder for the comparison, as the
        // flags below let the player win whatever the levels are.
        return MakeEnemy(1, z, 0.f, [type](Kestrun::EnemyInitializer& init) {
            init.unitType = type;
            init.isPlayerCanAttackThis = false;
            init.isAlwaysPlayerWinThis = true;
            init.isThisAttacksMeWhenMyLevelIsLow = false;
            init.isThisPushesMeWhenMyLevelIsLow = false;
            init.isCanGetExp = false;
        });
    }

    Kestrun::BattleItem* MakeDiamond(float z, float x = 0.f) {
        auto* go = engine::GameObject::Create("Dia");
        go->transform()->SetPosition({x, 0.f, z});
        // Same order as for enemies: collider, item and model are in place before the object
        // wakes.
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        auto* item = go->AddComponent<Kestrun::BattleItem>();
        auto* dia = go->AddComponent<Kestrun::ItemAI_Diamond>();
        auto* model = engine::GameObject::Create("Gem");
        model->transform()->SetParent(go->transform(), false);
        dia->model = model;
        go->SetActive(true);
        return item;
    }

    // Lets the player run into its next contact: the run is on.
    void StartRunning() {
        // Needs a stage built with a lobby and at least one Step since then, because the callback
        // arrives through the lobby's Init. A failed assertion leaves only this helper, but it
        // still marks the test as failed.
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(lobby->onPlayIngame);
        lobby->onPlayIngame();
    }

    // Null until BuildStage has run. The objects belong to the engine, so these pointers must not
    // be used after TearDown.
    Kestrun::BattleManager* bm = nullptr;
    Kestrun::Player* player = nullptr;
    FakeLobby* lobby = nullptr;

  private:
    // Opened in SetUp and closed in TearDown, so each test begins with its own profile folder.
    profile_test::ScratchProfile profile_;
    std::vector<std::string> memory_;
};

}  // namespace stage_test
