// The object hierarchy: root and child lists keep their order while members
// leave from anywhere, objects move between scenes, ids stay unique, and a
// template that loads itself is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// Helpers that turn the root and child lists into names, so a failed comparison prints the order
// itself rather than pointers.
class HierarchyTest : public testing_support::EngineTest {
  protected:
    static std::vector<std::string> RootNames(const engine::Scene* scene) {
        std::vector<std::string> out;
        for (GameObject* g : scene->GetRootGameObjects()) out.push_back(g->name());
        return out;
    }
    // Walks the children by index, so childCount and GetChild must agree with each other as well
    // as with the expected order.
    static std::vector<std::string> ChildNames(const engine::Transform* t) {
        std::vector<std::string> out;
        for (size_t i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->name());
        return out;
    }
    // Every member's sibling index is its position in the list.
    static void ExpectIndicesMatchOrder(const std::vector<GameObject*>& members) {
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(members[i]->transform()->GetSiblingIndex(), i) << members[i]->name();
    }
};

}  // namespace

// Mixes the two ways of leaving the root list: DestroyImmediate shrinks it at once, while Destroy
// leaves the object counted until Step ends the frame. The indices must close up after both.
TEST_F(HierarchyTest, RootsKeepTheirOrderWhileAnyOfThemLeave) {
    engine::Scene* scene = engine_->activeScene();
    std::vector<GameObject*> roots;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) roots.push_back(GameObject::Create(name));
    engine::DestroyImmediate(roots[1]);
    engine::Destroy(roots[3]);
    engine::Destroy(roots[0]);
    EXPECT_EQ(scene->rootCount(), 5u);  // B goes at once, A and D at the end of the frame
    Step();
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"C", "E", "F"}));
    EXPECT_EQ(scene->rootCount(), 3u);
    ExpectIndicesMatchOrder(scene->GetRootGameObjects());

    // roots[5] is F, so C, E, F becomes F, C, E. G is then appended at the end, and moving it to
    // index 1 pushes C and E back by one.
    roots[5]->transform()->SetAsFirstSibling();
    GameObject* g = GameObject::Create("G");
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"F", "C", "E", "G"}));
    g->transform()->SetSiblingIndex(1);
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"F", "G", "C", "E"}));
    ExpectIndicesMatchOrder(scene->GetRootGameObjects());
}

TEST_F(HierarchyTest, ChildrenKeepTheirOrderWhileAnyOfThemLeave) {
    GameObject* parent = GameObject::Create("P");
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(GameObject::Create(name));
        kids.back()->transform()->SetParent(parent->transform());
    }
    engine::DestroyImmediate(kids[1]);
    EXPECT_EQ(ChildNames(parent->transform()), (std::vector<std::string>{"a", "c", "d"}));
    // An object that loses its parent is appended to the roots. The d leaves first and the a
    // second, which is why the roots read P, d, a and not the order of creation.
    kids[3]->transform()->SetParent(nullptr);  // leaves from the end
    kids[0]->transform()->SetParent(nullptr);  // and from the front
    EXPECT_EQ(ChildNames(parent->transform()), (std::vector<std::string>{"c"}));
    EXPECT_EQ(RootNames(engine_->activeScene()), (std::vector<std::string>{"P", "d", "a"}));
    // Parenting again appends a behind c, and only the next call brings it back to the front. That
    // leaves c, which is kids[2], at index 1.
    kids[0]->transform()->SetParent(parent->transform());
    kids[0]->transform()->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent->transform()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 1u);
}

// Removes every second root in one frame, so many members leave the list together. Of "0" to "199"
// the odd names stay: left[0] is "1" and left[99] is "199".
TEST_F(HierarchyTest, ManyRootsLeaveInCreationOrder) {
    engine::Scene* scene = engine_->activeScene();
    // Weak handles are kept here because half of the objects are gone after Step; those entries
    // then read empty instead of pointing at freed objects.
    std::vector<engine::Ref<GameObject>> roots;
    for (int i = 0; i < 200; ++i) roots.emplace_back(GameObject::Create(std::to_string(i)));
    for (int i = 0; i < 200; i += 2) engine::Destroy(roots[static_cast<size_t>(i)]);
    Step();
    const std::vector<GameObject*> left = scene->GetRootGameObjects();
    ASSERT_EQ(left.size(), 100u);
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i]->name(), std::to_string(2 * i + 1));
    ExpectIndicesMatchOrder(left);
}

// Only the root is passed on, yet its child must report the surviving scene too. Other stays
// behind, which shows that the move takes one tree and not the whole scene.
TEST_F(HierarchyTest, DontDestroyOnLoadMovesTheTreeToTheSurvivingScene) {
    GameObject* keep = GameObject::Create("Keep");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(keep->transform());
    GameObject::Create("Other");
    engine::DontDestroyOnLoad(keep);
    EXPECT_EQ(RootNames(engine_->activeScene()), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(RootNames(engine_->dontDestroyScene()), (std::vector<std::string>{"Keep"}));
    EXPECT_EQ(child->scene(), engine_->dontDestroyScene());
}

TEST_F(HierarchyTest, InstanceIdsAreNeverReused) {
    GameObject* first = GameObject::Create("First");
    // The ids are copied out as plain numbers because first and its transform no longer exist
    // after the destroy.
    const int firstId = first->GetInstanceID();
    const int firstTransformId = first->transform()->GetInstanceID();
    engine::DestroyImmediate(first);
    // The new objects take the freed registry slots; their ids are still new.
    GameObject* second = GameObject::Create("Second");
    // Every new id is compared with both old ones, because a new object may take the slot that the
    // old transform had, and the other way round.
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_NE(second->GetInstanceID(), firstTransformId);
    EXPECT_NE(second->transform()->GetInstanceID(), firstId);
    EXPECT_NE(second->transform()->GetInstanceID(), firstTransformId);
}

// ---- a template that loads itself while it is being built ------------------

namespace {

// The component's constructor reports to the test through these two globals, since the loader
// makes the component and the test has no handle on it.
const std::vector<GameObject*>* gInnerRoots = nullptr;
bool gInnerLoadRan = false;

// Asks for the document it is being built from, as a component would that
// looks up its own template's roots when made.
class SelfLookup : public engine::Component {
  public:
    // Skips the lookup when no engine is running. The flag is set before the load, so a further
    // SelfLookup built by that nested load would not start another one.
    SelfLookup() {
        if (engine::Engine::Current() && !gInnerLoadRan) {
            gInnerLoadRan = true;
            gInnerRoots = engine::Resources::LoadTemplateRoots("Tests/SelfLookup");
        }
    }
};

}  // namespace

// The name given here is the one the document's "type" entry uses to find the class.
ENGINE_REGISTER_TYPE(SelfLookup, "Test::SelfLookup") {}

// The outer load builds A, A's component asks for the same path, and that inner request must
// return null with an error line. The outer load still finishes and returns its one root.
TEST_F(HierarchyTest, TemplateRootsAskedForWhileLoadingAreRefused) {
    engine::Resources::AddMemoryText(
        "Tests/SelfLookup", R"({"objects": [{"name": "A", "components": [{"type": "Test::SelfLookup"}]}]})");
    gInnerLoadRan = false;
    // The address 1 is only a marker that differs from null and is never followed. Finding null
    // afterwards proves that the inner call returned it.
    gInnerRoots = reinterpret_cast<const std::vector<GameObject*>*>(1);  // must be overwritten
    const auto* roots = engine::Resources::LoadTemplateRoots("Tests/SelfLookup");
    EXPECT_TRUE(gInnerLoadRan);
    EXPECT_EQ(gInnerRoots, nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "template refers to itself"));
    ASSERT_NE(roots, nullptr);
    EXPECT_EQ(roots->size(), 1u);
    // The text is removed so that later tests do not find this path.
    engine::Resources::RemoveMemoryText("Tests/SelfLookup");
}
