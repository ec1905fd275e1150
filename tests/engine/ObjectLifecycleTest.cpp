// Hook order, weak handles and deferred destruction of scene objects.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string>* gJournal = nullptr;
std::string gNextTag = "r";  // the tag the next Recorder is born with, so Awake already carries it

// Writes "<tag>.<Hook>" for every hook it receives.
class Recorder : public engine::Component {
  public:
    std::string tag = gNextTag;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* hook) {
        if (gJournal) gJournal->push_back(tag + "." + hook);
    }
};

// Copies its template during Update of the first frame.
class Spawner : public engine::Component {
  public:
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<engine::GameObject> spawned;
    void Update() override {
        if (!spawned && prefab) {
            spawned = engine::Instantiate(prefab.Get());
            spawned->GetComponent<Recorder>()->tag = "spawned";
            if (gJournal) gJournal->push_back("spawn");
        }
    }
};

class LifecycleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gJournal = &journal;
    }
    void TearDown() override {
        EngineTest::TearDown();
        gJournal = nullptr;
    }
    std::vector<std::string> journal;
};

}  // namespace

ENGINE_REGISTER_TYPE(Recorder, "Test::Recorder") {
    type.Field("tag", &Recorder::tag);
}
ENGINE_REGISTER_TYPE(Spawner, "Test::Spawner") {
    type.Field("prefab", &Spawner::prefab);
}

using engine::GameObject;

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    gNextTag = "a";
    go->AddComponent<Recorder>();
    gNextTag = "b";
    go->AddComponent<Recorder>();
    gNextTag = "r";
    Step();
    const std::vector<std::string> expected{"a.Awake",      "a.OnEnable",  "b.Awake",  "b.OnEnable",
                                            "a.Start",      "b.Start",     "a.Update", "b.Update",
                                            "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivated) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    go->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    journal.clear();
    Step(2);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithParent) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->AddComponent<Recorder>()->tag = "child";
    journal.clear();
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    journal.clear();
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnEnable"}));
}

TEST_F(LifecycleTest, CopyMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject* prefab = GameObject::Create("Prefab");
    prefab->AddComponent<Recorder>()->tag = "prefab";
    prefab->SetActive(false);
    GameObject* host = GameObject::Create("Host");
    auto* spawner = host->AddComponent<Spawner>();
    spawner->prefab = prefab;
    prefab->SetActive(true);
    prefab->SetActive(false);
    journal.clear();
    Step();  // host starts, spawns during Update
    Step();
    // The copy was inactive like its original; nothing of it ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn"}));
    journal.clear();
    spawner->spawned->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable", "spawned.Start",
                                                 "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, ActiveCopyMadeMidFrameSkipsThatFrameAndStartsFirstNextFrame) {
    GameObject* prefab = GameObject::Create("Prefab");
    prefab->AddComponent<Recorder>()->tag = "p";
    auto* spawner = GameObject::Create("Host")->AddComponent<Spawner>();
    spawner->prefab = prefab;
    Step();
    journal.clear();
    Step();  // the spawn happened in the first frame; inspect the next one
    const std::vector<std::string> expected{"spawned.Start", "p.Update", "spawned.Update", "p.LateUpdate",
                                            "spawned.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, HandlesReadEmptyOnlyAfterTheDeferredDestroy) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    engine::Ref<GameObject> goRef(go);
    engine::Ref<Recorder> compRef(r);
    engine::Ref<engine::Transform> tRef(go->transform());
    Step();
    journal.clear();
    engine::Destroy(go);
    EXPECT_TRUE(goRef);  // still there for the rest of the frame
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(tRef);
    EXPECT_TRUE(goRef == nullptr);
    // It took part in the frame in which it was destroyed, then went away.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    engine::Ref<Recorder> ref(r);
    engine::DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->ComponentCount(), 1u);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
    GameObject* go = GameObject::Create("A");
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SlotReuseDoesNotRevivePreviousHandles) {
    engine::Ref<GameObject> old(GameObject::Create("Old"));
    engine::DestroyImmediate(old.Get());
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh->Id().index, old.Id().index);  // the slot was reused
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenWithHooks) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>()->tag = "child";
    engine::Ref<GameObject> childRef(child);
    journal.clear();
    engine::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
}
