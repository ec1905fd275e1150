// Broken assets and save files, each loaded the way the game loads it, with the
// whole game linked in: the load reports what is wrong in the lines pinned
// below, leaves a usable state (no crash, an object or an empty asset, the
// starter pack), and never touches the player's profile.
//
// The documents live under tests/fixtures/broken, which is an asset root here:
// templates under "templates/", scenes under "Scenes/", clips and controllers
// under "animation/", purchase files under "shop/" (".json" files are the JSON
// inside the file and get the game's encoding, ".raw" files are the file itself).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/profile/FileSaveUtil.h"
#include "data/profile/User.h"
#include "data/profile/Utf16Base64.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "data/statics/ShopItem.h"
#include "engine/DataPaths.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "meta/shop/PurchaseManager.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Kestrun::Shop::PurchaseManager;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::ShopItem;

const fs::path kAssets = KESTRUN_SOURCE_ASSETS;
const fs::path kBroken = fs::path(KESTRUN_TEST_FIXTURES) / "broken";
const fs::path kProfileFile = fs::path(KESTRUN_TEST_FIXTURES) / "profile" / "VQBzAGUAcgBEAGEAdABhAA==";

constexpr int kStarterSkin = 101;  // the shipped starter pack's shop items
constexpr int kStarterWeapon = 201;

enum class Kind { Template, Scene, Clip, Controller, ShopFile };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Template:
            return "template";
        case Kind::Scene:
            return "scene";
        case Kind::Clip:
            return "clip";
        case Kind::Controller:
            return "controller";
        case Kind::ShopFile:
            return "shop";
    }
    return "?";
}

std::string Stem(const char* file) {
    return fs::path(file).replace_extension().generic_string();
}

struct BrokenCase {
    Kind kind;
    const char* file;  // below the kind's fixture folder
    size_t lines;      // warning and error lines the load writes
    const char* line;  // a part of one of them; null when there are none
};

class BrokenAssetTest : public testing_support::EngineTest, public ::testing::WithParamInterface<BrokenCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({kBroken, kAssets});
        Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
        engine::DataPaths::SetPersistent(scratch_ / "data");
        engine::Settings::Open(scratch_ / "settings.json");
        engine::SceneManager::SetBuildScenes({"BrokenStage", "Truncated", "ObjectsNotAList",
                                              "CycleThroughTemplates", "MissingTemplate", "RootNameNotText"});
        // A stage of its own, so that a broken scene is loaded over a running one.
        engine::Resources::AddMemoryText("Scenes/BrokenStage", R"({"objects": [{"name": "Ground"}]})");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("BrokenStage"));
        // The player's profile, as the game left it.
        fs::create_directories(scratch_ / "data");
        fs::copy_file(kProfileFile, profilePath(), fs::copy_options::overwrite_existing);
        profileBytes_ = testing_support::ReadFileBytes(profilePath());
        PurchaseManager::Unload();
        logs_.clear();
    }
    void TearDown() override {
        PurchaseManager::Unload();
        engine::Resources::RemoveMemoryText("Scenes/BrokenStage");
        engine::Resources::RemoveMemoryText("BrokenPuppet");
        DataBase::Reset();
        EngineTest::TearDown();
        Quillnest::Core::User::Unload();
        engine::Settings::Close();
        engine::DataPaths::SetPersistent({});
    }

    fs::path profilePath() const { return scratch_ / "data" / kProfileFile.filename(); }

    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& e : logs_)
            if (e.level >= engine::LogLevel::Warning) out.push_back(e.message);
        return out;
    }

    void LoadTemplate(const char* file) {
        engine::GameObject* root = engine::Resources::LoadTemplate("templates/" + Stem(file));
        if (root) {
            // A template that copies itself is built once, not without end.
            EXPECT_LT(Depth(root->transform()), 4) << file;
            EXPECT_NE(engine::Instantiate(root), nullptr);
        }
        Step(2);
    }

    void LoadScene(const char* file) {
        const std::string name = Stem(file);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(name));
        Step(2);
        ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), name);
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            EXPECT_LT(Depth(root->transform()), 4) << root->name();
    }

    void LoadClip(const char* file) {
        auto clip = engine::Resources::Load<engine::AnimationClip>("animation/clips/" + Stem(file));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(std::isfinite(clip->Duration()) && clip->Duration() >= 0.f) << clip->Duration();
    }

    // The controller drives an animator on a stage object for a few frames,
    // with each of its triggers set once.
    void LoadController(const char* file) {
        const std::string path = "animation/controllers/" + Stem(file);
        engine::Resources::AddMemoryText(
            "BrokenPuppet", R"({"name": "Puppet", "components": [{"type": "engine::Animator", "fields": )"
                            R"({"controller": {"asset": ")" +
                                path + R"("}}}]})");
        engine::GameObject* puppet = engine::Instantiate(engine::Resources::LoadTemplate("BrokenPuppet"));
        ASSERT_NE(puppet, nullptr);
        auto* animator = puppet->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller, nullptr);
        Step(3);
        for (const engine::AnimatorLayer& layer : animator->controller->layers)
            for (const engine::AnimatorTrigger& trigger : layer.triggers) animator->SetTrigger(trigger.name);
        Step(120);
    }

    void LoadShopFile(const char* file) {
        std::string bytes = testing_support::ReadFileBytes(kBroken / "shop" / file);
        if (fs::path(file).extension() == ".json")
            bytes = Quillnest::Core::ExtensionMethod::EncodeToBase64(bytes);
        testing_support::WriteFileBytes(
            Quillnest::Core::FileSaveUtil::PathOf(PurchaseManager::FILE_NAME, true), bytes);
        const std::string state = ShopState();
        // What was read saves and reads back as itself: a start of the game
        // changes nothing by itself.
        ASSERT_TRUE(PurchaseManager::Instance().Save());
        PurchaseManager::Unload();
        const size_t linesBefore = logs_.size();
        EXPECT_EQ(ShopState(), state);
        logs_.resize(linesBefore);  // the second read is not the broken file's
    }

    // The records the manager holds, checked: known items within their
    // targets, the starter pack owned.
    static std::string ShopState() {
        PurchaseManager& manager = PurchaseManager::Instance();
        for (int starter : {kStarterSkin, kStarterWeapon})
            EXPECT_TRUE(manager.IsPurchasedItem(DataBase::Get<ShopItem>(starter))) << starter;
        std::string state;
        for (auto category :
             {EShopMainCategory::Unknown, EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
            const auto* group = manager.GetGroup(category);
            if (!group) continue;
            for (const auto* record : group->Records()) {
                EXPECT_NE(record->ShopItem, nullptr);
                EXPECT_GT(record->Cost, 0);
                EXPECT_GE(record->AmountPayment, 0);
                EXPECT_LE(record->AmountPayment, record->Cost);
            }
            state += group->Serialize().dump();
        }
        return state;
    }

    static int Depth(const engine::Transform* t) {
        int deepest = 0;
        for (size_t i = 0; i < t->childCount(); ++i) deepest = std::max(deepest, 1 + Depth(t->GetChild(i)));
        return deepest;
    }

    testing_support::ScratchDir scratch_{"broken-assets"};
    std::string profileBytes_;
};

TEST_P(BrokenAssetTest, LoadsWithThePinnedLinesAndLeavesTheProfileAlone) {
    const BrokenCase& c = GetParam();
    switch (c.kind) {
        case Kind::Template:
            LoadTemplate(c.file);
            break;
        case Kind::Scene:
            LoadScene(c.file);
            break;
        case Kind::Clip:
            LoadClip(c.file);
            break;
        case Kind::Controller:
            LoadController(c.file);
            break;
        case Kind::ShopFile:
            LoadShopFile(c.file);
            break;
    }
    const std::vector<std::string> problems = Problems();
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_EQ(problems.size(), c.lines) << all;
    if (c.line) {
        EXPECT_NE(all.find(c.line), std::string::npos) << all;
    }
    EXPECT_EQ(testing_support::ReadFileBytes(profilePath()), profileBytes_);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, BrokenAssetTest,
    ::testing::Values(
        BrokenCase{Kind::Template, "truncated.json", 1, "templates/truncated : not valid JSON"},
        BrokenCase{Kind::Template, "empty.json", 1, "templates/empty : not valid JSON"},
        BrokenCase{Kind::Template, "not_an_object.json", 1, "a template document must be a JSON object"},
        // One line for each field of the wrong kind.
        BrokenCase{Kind::Template, "wrong_types.json", 3, "active : expected true or false"},
        // The layer, the position and the scale: a float's range is the limit.
        BrokenCase{Kind::Template, "huge_numbers.json", 3, "transform.scale : number out of range"},
        // A single float beyond its range, a whole number beyond an int's.
        BrokenCase{Kind::Template, "huge_field_numbers.json", 2,
                   "referencePixelsPerUnit : number out of range"},
        BrokenCase{Kind::Template, "negative_layer.json", 1, "layer : unknown layer"},
        BrokenCase{Kind::Template, "missing_template.json", 1, "template not found: templates/not_there"},
        BrokenCase{Kind::Template, "cycle_self.json", 1,
                   "templates/cycle_self : template : template copies itself, directly or through another: "
                   "templates/cycle_self"},
        BrokenCase{Kind::Template, "cycle_first.json", 1,
                   "templates/cycle_second : template : template copies itself, directly or through another: "
                   "templates/cycle_first"},
        BrokenCase{
            Kind::Template, "cycle_in_child.json", 1,
            "Egg : template : template copies itself, directly or through another: templates/cycle_in_child"},
        BrokenCase{Kind::Template, "child_name_not_text.json", 1, "GameObject : name : expected a text"},
        BrokenCase{Kind::Template, "component_type_not_text.json", 1, "unknown component type \"\""},
        BrokenCase{Kind::Scene, "RootNameNotText.json", 1, "name : expected a text"},
        BrokenCase{Kind::Scene, "Truncated.json", 1, "Scenes/Truncated : not valid JSON"},
        BrokenCase{Kind::Scene, "ObjectsNotAList.json", 1, "objects : expected an array of objects"},
        BrokenCase{Kind::Scene, "CycleThroughTemplates.json", 1, "template copies itself"},
        BrokenCase{Kind::Scene, "MissingTemplate.json", 1,
                   "Root : template : template not found: templates/not_there"},
        BrokenCase{Kind::Clip, "truncated.json", 1, "clip animation/clips/truncated is not valid JSON"},
        BrokenCase{Kind::Clip, "wrong_types.json", 2, "length : expected a number"},
        // Two keys out of range, and the length.
        BrokenCase{Kind::Clip, "huge_numbers.json", 3, "keys[0] : expected a key"},
        BrokenCase{Kind::Clip, "negative_length.json", 1, "length must be a positive number of seconds"},
        BrokenCase{Kind::Clip, "not_an_object.json", 1, "must be a JSON object; it is left empty"},
        BrokenCase{Kind::Controller, "truncated.json", 1, "is not valid JSON; it is left empty"},
        BrokenCase{Kind::Controller, "wrong_types.json", 2,
                   "\"fields\" of engine::AnimatorLayer is not an object"},
        BrokenCase{Kind::Controller, "layer_is_a_number.json", 1,
                   "\"fields\" of engine::AnimatorLayer is not an object"},
        BrokenCase{Kind::Controller, "missing_clip.json", 1,
                   "names a clip that was not found: Clips/not_there"},
        // One line for each name that leads nowhere.
        BrokenCase{Kind::Controller, "unknown_states.json", 4, "moves on to an unknown state \"Gone\""},
        // One line for each number beyond a float's range; each field keeps its default.
        BrokenCase{Kind::Controller, "huge_numbers.json", 4, "length : number out of range"},
        // Two states that hand over to each other at once are valid; they must only not stall a frame.
        BrokenCase{Kind::Controller, "next_cycle.json", 0, nullptr},
        // The file's reader says why and where it moved the file; the shop says what it does instead.
        BrokenCase{Kind::ShopFile, "truncated.json", 3, "the content is not a valid document"},
        BrokenCase{Kind::ShopFile, "truncated_encoding.raw", 3, "the content is not Base64 of UTF-16 text"},
        BrokenCase{Kind::ShopFile, "records_not_a_list.json", 3, "the content is not a valid document"},
        BrokenCase{Kind::ShopFile, "group_wrong_types.json", 2,
                   "a group of no known category; it is dropped"},
        BrokenCase{Kind::ShopFile, "huge_numbers.json", 1, "id: 102, cost: 0"},
        BrokenCase{Kind::ShopFile, "negative_id.json", 1, "id: -5"},
        BrokenCase{Kind::ShopFile, "negative_category.json", 1,
                   "no known category; it is dropped. category: -1"},
        BrokenCase{Kind::ShopFile, "unknown_item.json", 1, "id: 999"},
        // A record without a target, kept in a group of another category.
        BrokenCase{Kind::ShopFile, "record_in_other_category.json", 2,
                   "a record of another category is dropped. id: 101, group: Unknown"},
        BrokenCase{Kind::ShopFile, "starter_target_above_price.json", 0, nullptr}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        return testing_support::CaseName(info.index, KindName(info.param.kind), Stem(info.param.file));
    });

}  // namespace
