// Hook order, weak handles and deferred destruction of scene objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "support/EngineFixture.h"

namespace {

// Points at the running test's journal and is null between tests, in which case hooks still run
// but write nothing.
std::vector<std::string>* gJournal = nullptr;
std::string gNextTag = "r";  // the tag the next Recorder is born with, so Awake already carries it

// Writes "<tag>.<Hook>" for every hook it receives.
class Recorder : public engine::Component {
  public:
    // Read once, when the component is constructed. Changing gNextTag later does not rename a
    // Recorder that exists, and assigning tag after AddComponent comes too late for Awake and
    // OnEnable on an active object.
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
        // The spawned handle is empty until the first copy is made, so this runs once. Without an
        // assigned prefab it does nothing.
        if (!spawned && prefab) {
            spawned = engine::Instantiate(prefab.Get());
            // The copy is renamed only after Instantiate returns, so hooks that run inside that
            // call still carry the earlier tag.
            spawned->GetComponent<Recorder>()->tag = "spawned";
            if (gJournal) gJournal->push_back("spawn");
        }
    }
};

class LifecycleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // The engine is set up before the journal is connected, so nothing from the setup is
        // noted.
        EngineTest::SetUp();
        gJournal = &journal;
    }
    void TearDown() override {
        // The engine goes down while gJournal still points at a live vector, so hooks that run
        // during the teardown have somewhere to write. The pointer is cleared afterwards.
        EngineTest::TearDown();
        gJournal = nullptr;
    }
    std::vector<std::string> journal;
};

}  // namespace

// The registered name lets JSON templates ask for a Recorder, as kUnitDoc does further down.
ENGINE_REGISTER_TYPE(Recorder, "Test::Recorder") {
    type.Field("tag", &Recorder::tag);
}
ENGINE_REGISTER_TYPE(Spawner, "Test::Spawner") {
    type.Field("prefab", &Spawner::prefab);
}

using engine::GameObject;

// Awake and OnEnable run inside AddComponent, so a has finished both before b exists. In the frame
// each phase covers both components before the next begins: two Starts, two Updates, two
// LateUpdates.
TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    gNextTag = "a";
    go->AddComponent<Recorder>();
    gNextTag = "b";
    go->AddComponent<Recorder>();
    // The tag is a global, so it is put back to "r", which later tests expect.
    gNextTag = "r";
    Step();
    const std::vector<std::string> expected{"a.Awake",      "a.OnEnable",  "b.Awake",  "b.OnEnable",
                                            "a.Start",      "b.Start",     "a.Update", "b.Update",
                                            "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// On an inactive object even Awake is held back. SetActive(true) runs Awake and OnEnable before it
// returns, while Start waits for the next frame.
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

// The component is switched off before its first frame, so Start is still owed. Enabling it brings
// OnEnable at once and then Start before the first Update, but no second Awake.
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

// The child is already awake when it moves under the inactive parent, so the move sends OnDisable.
// Activating the parent sends only OnEnable, since Awake runs once in a component's life.
TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithParent) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->AddComponent<Recorder>()->tag = "child";
    // Awake and OnEnable were written under the tag "r" before the new tag was assigned, so they
    // are dropped here.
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
    // Switching the original on and off again leaves it inactive for the copy. The hooks this
    // triggers are cleared from the journal below.
    prefab->SetActive(true);
    prefab->SetActive(false);
    journal.clear();
    Step();  // host starts, spawns during Update
    Step();
    // The copy was inactive like its original; nothing of it ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn"}));
    journal.clear();
    // The copy has slept since it was made, so its Awake comes only now and already carries the
    // tag that Spawner assigned.
    spawner->spawned->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable", "spawned.Start",
                                                 "spawned.Update", "spawned.LateUpdate"}));
}

// Here the original stays active, so its copy is live as soon as it is made. The second frame
// still opens with the copy's Start, which shows that it was not started in the frame that made
// it.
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

// Destroy is called between two frames, so the object still goes through one whole frame and is
// removed at its end. Handles to its component and its transform must go empty along with the
// handle to the object itself.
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
    // The one component left is the object's transform.
    EXPECT_EQ(go->ComponentCount(), 1u);
}

// Half a second has not passed after 29 steps and has passed after 31, which fits steps of about
// 1/60 s. The 30th step is left unchecked, since rounding in the summed time may fall on either
// side of it.
TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
    GameObject* go = GameObject::Create("A");
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    Step(2);
    EXPECT_FALSE(ref);
}

// The new object gets the index that the old one had, so a handle compared by index alone would
// now wrongly read as Fresh.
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

// ---- what Destroy and DestroyImmediate do to each kind of target -------------

namespace {

enum class Outcome { Destroyed, Refused };

struct DestroyCase {
    const char* name;
    // Builds what the case needs and returns the target to destroy.
    engine::Object* (*make)();
    Outcome outcome;
    // Counts Recorders and not objects: RootWithChildren expects 3, for r, c1 and c2, and a
    // refused target expects 0.
    int onDestroys;      // OnDestroy lines the destroy writes
    bool twice = false;  // destroyed a second time through its (by then maybe empty) handle
};

// The tag is set after Awake and OnEnable have run. That is enough here, because only the
// OnDestroy lines are counted.
GameObject* MakeRecorded(const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Recorder>()->tag = tag;
    return go;
}

// The Unit text gives a root with a Recorder and a child without one, so a template can be tried
// by its root, by its part and by its component. The Pair text has two roots with no common
// parent.
constexpr const char* kUnitDoc =
    R"({"name": "Unit", "components": [{"type": "Test::Recorder"}], "children": [{"name": "Part"}]})";
constexpr const char* kPairDoc = R"({"objects": [{"name": "First"}, {"name": "Second"}]})";

const DestroyCase kDestroyCases[] = {
    {"Object", []() -> engine::Object* { return MakeRecorded("A", "a"); }, Outcome::Destroyed, 1},
    {"Component", []() -> engine::Object* { return MakeRecorded("A", "a")->GetComponent<Recorder>(); },
     Outcome::Destroyed, 1},
    {"Child",
     []() -> engine::Object* {
         // The parent carries a Recorder as well. If destroying the child took the parent along,
         // two OnDestroy lines would appear instead of one.
         GameObject* parent = MakeRecorded("P", "p");
         GameObject* child = MakeRecorded("C", "c");
         child->transform()->SetParent(parent->transform());
         return child;
     },
     Outcome::Destroyed, 1},
    {"RootWithChildren",
     []() -> engine::Object* {
         GameObject* root = MakeRecorded("R", "r");
         for (const char* tag : {"c1", "c2"})
             MakeRecorded("C", tag)->transform()->SetParent(root->transform());
         return root;
     },
     Outcome::Destroyed, 3},
    {"Template",
     []() -> engine::Object* {
         engine::Resources::AddMemoryText("Tests/Unit", kUnitDoc);
         return engine::Resources::LoadTemplate("Tests/Unit");
     },
     Outcome::Refused, 0},
    {"TemplatePart",
     []() -> engine::Object* {
         engine::Resources::AddMemoryText("Tests/Unit", kUnitDoc);
         return engine::Resources::LoadTemplate("Tests/Unit")->transform()->Find("Part")->gameObject();
     },
     Outcome::Refused, 0},
    {"TemplateComponent",
     []() -> engine::Object* {
         engine::Resources::AddMemoryText("Tests/Unit", kUnitDoc);
         return engine::Resources::LoadTemplate("Tests/Unit")->GetComponent<Recorder>();
     },
     Outcome::Refused, 0},
    {"DetachedResourceRoot",
     []() -> engine::Object* {
         engine::Resources::AddMemoryText("Tests/Pair", kPairDoc);
         // Takes the second root, so the refusal is also tried on a root that is not the first in
         // its document.
         return engine::Resources::LoadTemplateRoots("Tests/Pair")->at(1);
     },
     Outcome::Refused, 0},
    {"AlreadyDestroyed", []() -> engine::Object* { return MakeRecorded("A", "a"); }, Outcome::Destroyed, 1,
     true},
};

// GoogleTest finds this by the argument's type and prints the case name in messages instead of the
// raw bytes of the struct.
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

// LifecycleTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class DestroyTargetTest : public LifecycleTest,
                          public ::testing::WithParamInterface<std::tuple<DestroyCase, bool>> {
  protected:
    void TearDown() override {
        // Both texts are removed whichever case ran, so no case depends on which one came before
        // it.
        engine::Resources::RemoveMemoryText("Tests/Unit");
        engine::Resources::RemoveMemoryText("Tests/Pair");
        LifecycleTest::TearDown();
    }
    int OnDestroyLines() const {
        return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
            return line.ends_with(".OnDestroy");
        }));
    }
};

}  // namespace

TEST_P(DestroyTargetTest, DestroysOnceOrRefusesWithOneLine) {
    const auto& [c, immediate] = GetParam();
    // The target is held by a weak handle, so the test can ask afterwards whether it still exists
    // without touching freed memory.
    engine::Ref<engine::Object> target(c.make());
    ASSERT_TRUE(target);
    Step();  // everything live has started
    journal.clear();
    // With twice set, the two modes try different things. The second DestroyImmediate gets the
    // null of a handle that is already empty, while the second Destroy gets an object that is
    // still alive and already waiting to go.
    const int destroys = c.twice ? 2 : 1;
    for (int i = 0; i < destroys; ++i) {
        if (immediate)
            engine::DestroyImmediate(target.Get());
        else
            engine::Destroy(target.Get());
    }
    // Deferred destroys take effect at the end of this frame. The immediate cases step too, so
    // both modes are checked at the same point.
    Step();
    EXPECT_EQ(OnDestroyLines(), c.onDestroys);
    if (c.outcome == Outcome::Refused) {
        EXPECT_TRUE(target) << "a template the resources own was freed";
        // Every refused call must log one line of its own.
        EXPECT_EQ(CountLogged("a template belongs to the resources"), static_cast<size_t>(destroys));
        // The cache still hands out the same live template, and frees it once.
        engine::Resources::ClearCache();
        EXPECT_FALSE(target);
    } else {
        EXPECT_FALSE(target);
        // Passing null the second time must not be reported as an attempt on a template.
        EXPECT_EQ(CountLogged("a template belongs to the resources"), 0u);
    }
}

// Nine cases, each run deferred and immediate, give 18 tests with names such as Child_Immediate.
INSTANTIATE_TEST_SUITE_P(Targets, DestroyTargetTest,
                         ::testing::Combine(::testing::ValuesIn(kDestroyCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Immediate" : "_Deferred");
                         });

TEST_F(LifecycleTest, TemplateSurvivesADestroyAndACacheClear) {
    engine::Resources::AddMemoryText("Tests/Unit", kUnitDoc);
    GameObject* prefab = engine::Resources::LoadTemplate("Tests/Unit");
    engine::Destroy(prefab);
    Step();
    // The cache must return the same pointer as before the destroy, and the next line shows that
    // the template can still be copied.
    EXPECT_EQ(engine::Resources::LoadTemplate("Tests/Unit"), prefab);
    EXPECT_NE(engine::Instantiate(prefab), nullptr);
    engine::Resources::ClearCache();  // freed once, by the cache
    engine::Resources::RemoveMemoryText("Tests/Unit");
}

// ---- the pose a copy under a parent gets, and when it gets it ----------------

namespace {

// Notes the world pose its object has when Awake and OnEnable run.
class PoseProbe : public engine::Component {
  public:
    // All start at zero, while the original stands at (1, 2, 3) with scale 1.5. A hook that ran
    // before the pose was set, or not at all, therefore shows up in nearly every case.
    glm::vec3 awakePosition{0.f}, enablePosition{0.f}, awakeScale{0.f};
    void Awake() override {
        awakePosition = transform()->position();
        awakeScale = transform()->lossyScale();
    }
    void OnEnable() override { enablePosition = transform()->position(); }
};

// The parent's pose and the flag given to Instantiate. With worldPositionStays the copy keeps the
// original's world pose; without it, it keeps the original's local numbers, which the parent then
// transforms.
struct PoseCase {
    const char* name;
    glm::vec3 parentPosition, parentEuler, parentScale;
    bool worldPositionStays;
};

// Take the parent at (1, 1, 1) with scale 2 and the original at (1, 2, 3). If the world pose
// stays, the copy's local position has to be (0, 0.5, 1). If the local numbers are kept, its world
// position becomes (3, 5, 7), since 1 + 2 * 1 = 3, 1 + 2 * 2 = 5 and 1 + 2 * 3 = 7.
const PoseCase kPoseCases[] = {
    {"StaysUnderPlainParent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
    {"StaysUnderMovedParent", {5, -2, 1}, {0, 0, 0}, {1, 1, 1}, true},
    {"StaysUnderScaledParent", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, true},
    {"StaysUnderUnevenScale", {0, 3, 0}, {0, 0, 0}, {2, 0.5f, 4}, true},
    {"StaysUnderTurnedParent", {2, 0, 0}, {0, 90, 0}, {1, 1, 1}, true},
    {"StaysUnderTurnedScaledParent", {-1, 2, 0}, {30, 45, 0}, {3, 3, 3}, true},
    {"LocalUnderPlainParent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
    {"LocalUnderScaledParent", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, false},
    {"LocalUnderTurnedParent", {2, 0, 0}, {0, 90, 0}, {1, 1, 1}, false},
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class InstantiatePoseTest : public LifecycleTest, public ::testing::WithParamInterface<PoseCase> {};

// Compares each component within 1e-4, because a pose worked out through a turned or scaled parent
// picks up float rounding.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

ENGINE_REGISTER_TYPE(PoseProbe, "Test::PoseProbe") {}

TEST_P(InstantiatePoseTest, CopyHasItsPoseBeforeItGoesLive) {
    const PoseCase& c = GetParam();
    GameObject* original = GameObject::Create("Original");
    // This probe wakes at once, before the original is placed, so what it notes is not the final
    // pose. The test reads only the copy's probe.
    original->AddComponent<PoseProbe>();
    original->transform()->SetPosition({1, 2, 3});
    original->transform()->SetEulerAngles({0, 30, 0});
    original->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(c.parentPosition);
    parent->transform()->SetEulerAngles(c.parentEuler);
    parent->transform()->SetLocalScale(c.parentScale);

    GameObject* copy = engine::Instantiate(original, parent->transform(), c.worldPositionStays);
    ASSERT_NE(copy, nullptr);
    engine::Transform* t = copy->transform();
    EXPECT_EQ(t->parent(), parent->transform());
    if (c.worldPositionStays) {
        ExpectNear(t->position(), original->transform()->position());
        // A quaternion and its negative describe the same rotation, and their dot product is 1 or
        // -1. Taking the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(t->rotation(), original->transform()->rotation())), 1.f, 1e-5f);
        ExpectNear(t->lossyScale(), original->transform()->lossyScale());
    } else {
        ExpectNear(t->localPosition(), original->transform()->localPosition());
        ExpectNear(t->localScale(), original->transform()->localScale());
        // The world position is checked against the parent's own TransformPoint, so the expected
        // value includes the parent's turn and scale.
        ExpectNear(t->position(),
                   parent->transform()->TransformPoint(original->transform()->localPosition()));
    }
    const PoseProbe* probe = copy->GetComponent<PoseProbe>();
    // The poses noted inside the hooks must equal the final one. If the copy were parented or
    // placed only after going live, Awake would have noted an earlier position.
    ExpectNear(probe->awakePosition, t->position());
    ExpectNear(probe->enablePosition, t->position());
    ExpectNear(probe->awakeScale, t->lossyScale());
}

// The case names become part of the test names, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parents, InstantiatePoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });
