// Copying templates under parents and loading them by path or by id.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "kit/util/ObjectUtil.h"
#include "kit/util/PrefabLoader.h"
#include "support/EngineFixture.h"

namespace {

// Checks how templates are copied into the scene and how PrefabLoader finds them by type and id.
// SetUp puts one Badge template in memory under a resource path; tests reach it by path directly,
// or by id once a path pattern has been registered for the type. The loader is shared by the whole
// process, so patterns and cached templates would leak between tests if it were not cleared at
// both ends. Failures are told apart by their error lines, and logs_ is emptied where an earlier
// line could satisfy a later check.
class Badge : public engine::Component {
  public:
    // Starts at 0, so a 3 or 4 read back must have come from the template's fields.
    int id = 0;
};
// Registered as a type but used by no template here, so looking for it on a copy fails.
class Missing : public engine::Component {};

}  // namespace

// The registered name is both the type in the template text and the type printed in the error
// lines.
ENGINE_REGISTER_TYPE(Badge, "Test::Badge") {
    type.Field("id", &Badge::id);
}
ENGINE_REGISTER_TYPE(Missing, "Test::Missing") {}

using engine::GameObject;
using Quillnest::Util::ObjectUtil;
using Quillnest::Util::PrefabLoader;

class ObjectUtilTest : public testing_support::EngineTest {
  protected:
    // The loader lives for the process: each test starts from, and leaves, a
    // loader without patterns, whatever ran before it.
    void SetUp() override {
        EngineTest::SetUp();
        PrefabLoader::Instance().Clear();
        // The template has its own position, rotation and scale, all different from the defaults,
        // so a copy that kept any of them would show it.
        engine::Resources::AddMemoryText("Prefabs/Badges/Badge_3", R"({"name": "Badge_3",
            "transform": {"position": [5, 6, 7], "rotation": [0, 45, 0], "scale": 3},
            "components": [{"type": "Test::Badge", "fields": {"id": 3}}]})");
    }
    void TearDown() override {
        engine::Resources::RemoveMemoryText("Prefabs/Badges/Badge_3");
        // Only one test adds Badge_4, so for the others this removes a path that was never there.
        engine::Resources::RemoveMemoryText("Prefabs/Badges/Badge_4");
        PrefabLoader::Instance().Clear();
        EngineTest::TearDown();
    }
};

TEST_F(ObjectUtilTest, CopyGetsDefaultPlacementUnderParentWhateverTheTemplateSays) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* prefab = engine::Resources::LoadTemplate("Prefabs/Badges/Badge_3");
    GameObject* copy = ObjectUtil::Instantiate(prefab, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), glm::vec3(0));
    EXPECT_EQ(copy->transform()->localScale(), glm::vec3(1));
    EXPECT_NEAR(glm::dot(copy->transform()->localRotation(), glm::quat(1, 0, 0, 0)), 1.f, 1e-6);
    // The parent's 100 plus a local zero; keeping the template's position would give (105, 6, 7).
    EXPECT_EQ(copy->transform()->position(), glm::vec3(100, 0, 0));
}

TEST_F(ObjectUtilTest, PlacementOverloadsApplyLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* prefab = engine::Resources::LoadTemplate("Prefabs/Badges/Badge_3");
    const glm::quat rot = engine::QuatFromEuler({0, 90, 0});
    Badge* badge = ObjectUtil::Instantiate<Badge>(prefab, parent->transform(), {1, 2, 3}, {2, 2, 2}, rot);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->id, 3);
    EXPECT_EQ(badge->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(badge->transform()->localScale(), glm::vec3(2));
    EXPECT_NEAR(badge->transform()->localEulerAngles().y, 90.f, 1e-3);
}

TEST_F(ObjectUtilTest, MissingTemplateAndMissingComponentAreReported) {
    EXPECT_EQ(ObjectUtil::Instantiate(nullptr, nullptr), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다."));
    // The typed call reports twice: the untyped copy logs the missing template, then this one logs
    // the type it could not create.
    EXPECT_EQ(ObjectUtil::Instantiate<Badge>(static_cast<GameObject*>(nullptr), nullptr), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다. type: Test::Badge"));

    GameObject* prefab = engine::Resources::LoadTemplate("Prefabs/Badges/Badge_3");
    // Compared as a difference, so Badges that already exist do not matter.
    const size_t before = engine::FindObjectsOfType<Badge>().size();
    EXPECT_EQ(ObjectUtil::Instantiate<Missing>(prefab, nullptr), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: Test::Missing"));
    EXPECT_EQ(engine::FindObjectsOfType<Badge>().size(), before + 1);  // the copy stays in the scene
}

TEST_F(ObjectUtilTest, LoadAndInstantiateByPath) {
    Badge* badge = ObjectUtil::LoadAndInstantiate<Badge>("Prefabs/Badges/Badge_3", nullptr);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->id, 3);
    // Cleared so that the emptiness check covers only the next call: a path that does not load
    // returns null without a line, unlike the lookup by id.
    logs_.clear();
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<Badge>("Prefabs/Badges/None", nullptr), nullptr);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(ObjectUtilTest, AddResourcePathesRejectsBadParameters) {
    const std::vector<std::type_index> two{typeid(Badge), typeid(Missing)};
    const std::vector<std::string> three{"a{0}", "b{0}", "c{0}"};
    const std::vector<std::type_index> noTypes;
    const std::vector<std::string> noFormats;
    struct Case {
        const std::vector<std::type_index>* types;
        // In turn: lists of different length, two empty lists, no type list and no format list.
        // Lists are paired by position, so their lengths must match.
        const std::vector<std::string>* formats;
    } cases[] = {{&two, &three}, {&noTypes, &noFormats}, {nullptr, &three}, {&two, nullptr}};
    for (const Case& c : cases) {
        // Without this the line from the previous case would satisfy the check.
        logs_.clear();
        PrefabLoader::Instance().AddResourcePathes(c.types, c.formats);
        EXPECT_TRUE(Logged(engine::LogLevel::Error,
                           "[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다."));
    }
    // Nothing was registered, so Badge still has no pattern.
    logs_.clear();
    EXPECT_EQ(PrefabLoader::Instance().GetPrefab<Badge>(3), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: Test::Badge"));
}

TEST_F(ObjectUtilTest, ClearForgetsPatternsAndCachedTemplates) {
    const std::vector<std::type_index> types{typeid(Badge)};
    const std::vector<std::string> formats{"Prefabs/Badges/Badge_{0}"};
    PrefabLoader::Instance().AddResourcePathes(&types, &formats);
    ASSERT_NE(PrefabLoader::Instance().GetPrefab<Badge>(3), nullptr);
    PrefabLoader::Instance().Clear();
    logs_.clear();
    // A template still in the cache would be returned here. The error names the missing pattern,
    // so both the cache and the pattern are gone.
    EXPECT_EQ(PrefabLoader::Instance().GetPrefab<Badge>(3), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: Test::Badge"));
}

TEST_F(ObjectUtilTest, GetPrefabCachesHitsAndRetriesMisses) {
    const std::vector<std::type_index> types{typeid(Badge)};
    const std::vector<std::string> formats{"Prefabs/Badges/Badge_{0}"};
    // The id replaces {0}, so id 3 leads to the path Prefabs/Badges/Badge_3.
    PrefabLoader::Instance().AddResourcePathes(&types, &formats);

    Badge* first = PrefabLoader::Instance().GetPrefab<Badge>(3);
    ASSERT_NE(first, nullptr);
    // The same pointer comes back: the loader hands out the cached template itself, not a copy, so
    // callers share it.
    EXPECT_EQ(PrefabLoader::Instance().GetPrefab<Badge>(3), first);

    EXPECT_EQ(PrefabLoader::Instance().GetPrefab<Badge>(4), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: Test::Badge,  path: "
                       "Prefabs/Badges/Badge_4"));
    engine::Resources::AddMemoryText("Prefabs/Badges/Badge_4",
                                     R"({"components": [{"type": "Test::Badge", "fields": {"id": 4}}]})");
    Badge* later = PrefabLoader::Instance().GetPrefab<Badge>(4);  // not cached as missing: found now
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->id, 4);

    // The id form goes through the loader's pattern and then makes a copy, so the result is a
    // scene object of its own and the cached template stays as it was.
    Badge* copy = ObjectUtil::LoadAndInstantiate<Badge>(4, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, later);
    EXPECT_FALSE(copy->gameObject()->IsTemplate());
}

TEST_F(ObjectUtilTest, FormatPathReplacesEveryToken) {
    EXPECT_EQ(PrefabLoader::FormatPath("Skins/{0}/Skin_{0}", 12), "Skins/12/Skin_12");
    EXPECT_EQ(PrefabLoader::FormatPath("Fixed", 1), "Fixed");
    EXPECT_EQ(PrefabLoader::FormatPath("W_{0}", -3), "W_-3");
}

TEST_F(ObjectUtilTest, SafeDestroyAndLayerChange) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    GameObject* grandchild = GameObject::Create("Grandchild");
    child->transform()->SetParent(root->transform());
    grandchild->transform()->SetParent(child->transform());
    // The grandchild is checked as well, so the change has to go down the whole tree and not just
    // one level.
    ObjectUtil::ChangeLayerWithAllChilds(root, 9);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(grandchild->layer(), 9);
    // Nothing to assert: the call only has to return when given null.
    ObjectUtil::ChangeLayerWithAllChilds(nullptr, 9);

    Badge* badge = root->AddComponent<Badge>();
    engine::Ref<GameObject> ref(root);
    // The type is spelled out because it cannot be deduced from nullptr.
    ObjectUtil::SafeDestroy<Badge>(nullptr);
    ObjectUtil::SafeDestroy(badge);
    // Gives the engine a frame before ref is read. ref watches the GameObject, so an empty ref
    // shows that destroying through a component takes its whole object along.
    Step();
    EXPECT_FALSE(ref);
}
