// Finding components by type gives the answers of a plain type check on every
// component in order, whichever class asked first and however often; and the
// engine calls each per-frame hook on exactly the components whose class has
// it, in creation order, however the component was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;

// ---- lookups ----------------------------------------------------------------

class Probe {  // an interface outside the component tree
  public:
    virtual ~Probe() = default;
    virtual int Answer() const = 0;
};

class Absent : public Component {};
class Other : public Component {};
class Base : public Component {
  public:
    int payload = 1;
};
class Derived : public Base {
  public:
    int more = 2;
};
// The interface after the component part: its part lies past the component's.
class ProbeAfter : public Component, public Probe {
  public:
    int Answer() const override { return 3; }
};
// The interface first: the component part lies past the interface's.
class ProbeFirst : public Probe, public Component {
  public:
    int Answer() const override { return 4; }
};

// Components in attach order after the transform (index 0).
enum Slot : int { kTransform, kOther, kDerived, kProbeAfter, kProbeFirst, kBase, kSlots };

struct LookupCase {
    std::string name;
    int destroyed;  // slot destroyed (and the frame ended) before looking, or -1
    // Runs the lookups on `go` and checks them against the slots of `made`.
    std::function<void(GameObject& go, const std::vector<Component*>& made)> check;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
LookupCase Lookup(std::string name, std::vector<int> expected, int destroyed = -1) {
    return {std::move(name), destroyed, [expected](GameObject& go, const std::vector<Component*>& made) {
                std::vector<T*> want;
                for (int slot : expected) want.push_back(dynamic_cast<T*>(made[static_cast<size_t>(slot)]));
                for (int round = 0; round < 2; ++round) {  // the second answer comes from memory
                    SCOPED_TRACE("round " + std::to_string(round));
                    EXPECT_EQ(go.GetComponent<T>(), want.empty() ? nullptr : want.front());
                    EXPECT_EQ(go.GetComponents<T>(), want);
                    Component* asker = go.transform();
                    EXPECT_EQ(asker->GetComponent<T>(), want.empty() ? nullptr : want.front());
                }
            }};
}

class ComponentLookupTest : public testing_support::EngineTest,
                            public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ComponentLookupTest, FindsWhatATypeCheckInOrderFinds) {
    const LookupCase& c = GetParam();
    GameObject* go = GameObject::Create("Holder");
    std::vector<Component*> made{go->transform(),
                                 go->AddComponent<Other>(),
                                 go->AddComponent<Derived>(),
                                 go->AddComponent<ProbeAfter>(),
                                 go->AddComponent<ProbeFirst>(),
                                 go->AddComponent<Base>()};
    ASSERT_EQ(made.size(), static_cast<size_t>(kSlots));
    if (c.destroyed >= 0) {
        engine::Destroy(made[static_cast<size_t>(c.destroyed)]);
        Step();
        ASSERT_EQ(go->ComponentCount(), made.size() - 1);
    }
    c.check(*go, made);
    // A second object of other classes in another order: the answers belong to
    // the classes, never to the first object asked.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<ProbeFirst>();
    auto* base = other->AddComponent<Base>();
    other->AddComponent<ProbeAfter>();
    EXPECT_EQ(other->GetComponent<Base>(), base);
    EXPECT_EQ(other->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(other->GetComponent<Probe>()->Answer(), 4);
    EXPECT_EQ(other->GetComponents<Probe>().back()->Answer(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, ComponentLookupTest,
    ::testing::Values(Lookup<Derived>("ExactType", {kDerived}),
                      Lookup<Other>("ExactTypeFirstAttached", {kOther}),
                      Lookup<Base>("BaseThroughDerivedInOrder", {kDerived, kBase}),
                      Lookup<Probe>("InterfaceEitherSideOfTheComponent", {kProbeAfter, kProbeFirst}),
                      Lookup<Component>("EveryComponent",
                                        {kTransform, kOther, kDerived, kProbeAfter, kProbeFirst, kBase}),
                      Lookup<engine::Transform>("Transform", {kTransform}), Lookup<Absent>("Missing", {}),
                      Lookup<Derived>("DestroyedExactTypeIsGone", {}, kDerived),
                      Lookup<Base>("DestroyedDerivedLeavesTheBase", {kBase}, kDerived),
                      Lookup<Probe>("DestroyedInterfaceLeavesTheOther", {kProbeFirst}, kProbeAfter),
                      Lookup<Component>("DestroyedLeavesTheRest",
                                        {kTransform, kOther, kProbeAfter, kProbeFirst, kBase}, kDerived)),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST_F(ComponentLookupTest, APartFoundFromMemoryIsTheObjectsOwn) {
    // Reading through the found pointer reaches this object's fields, not
    // those of the first object of the class that was asked.
    std::vector<Derived*> found;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Holder" + std::to_string(i));
        go->AddComponent<Other>();
        go->AddComponent<Derived>()->payload = 10 + i;
        found.push_back(go->GetComponent<Derived>());
        EXPECT_EQ(go->GetComponent<Base>()->payload, 10 + i);
        EXPECT_EQ(engine::ComponentCast<Base>(go->ComponentAt(2)), go->GetComponent<Base>());
    }
    EXPECT_EQ(engine::ComponentCast<Base>(nullptr), nullptr);
    EXPECT_NE(found[0], found[1]);
}

// ---- per-frame hooks ----------------------------------------------------------

std::vector<std::string>* g_calls = nullptr;  // the running test's record

void Record(const std::string& who, const char* hook) {
    if (g_calls) g_calls->push_back(who + "." + hook);
}

class Quiet : public Component {};  // no per-frame hook at all
class Updates : public Component {
  public:
    void Update() override { Record(name(), "Update"); }
};
class LateOnly : public Component {
  public:
    void LateUpdate() override { Record(name(), "LateUpdate"); }
};
class FixedOnly : public Component {
  public:
    void FixedUpdate() override { Record(name(), "FixedUpdate"); }
};
class InheritsUpdate : public Updates {};  // the override is in its base
class RegisteredAll : public Component {
  public:
    void FixedUpdate() override { Record(name(), "FixedUpdate"); }
    void Update() override { Record(name(), "Update"); }
    void LateUpdate() override { Record(name(), "LateUpdate"); }
};
class RegisteredQuiet : public Component {};
// An overload beside the override: the hook is still called.
class OverloadedUpdate : public Component {
  public:
    void Update() override { Record(name(), "Update"); }
    void Update(int) {}
};

}  // namespace

ENGINE_REGISTER_TYPE(RegisteredAll, "Test::RegisteredAll") {}
ENGINE_REGISTER_TYPE(RegisteredQuiet, "Test::RegisteredQuiet") {}

namespace {

struct HookCase {
    std::string name;
    std::function<void(GameObject&)> add;  // adds one component to the object
    std::vector<std::string> oneFrame;     // the calls of one frame for an object named "A"
};

void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
std::function<void(GameObject&)> AddTyped() {
    return [](GameObject& go) { go.AddComponent<T>(); };
}
std::function<void(GameObject&)> AddNamed(std::string typeName) {
    return [typeName](GameObject& go) { ASSERT_NE(go.AddComponent(typeName), nullptr); };
}

class FrameHookTest : public testing_support::EngineTest, public ::testing::WithParamInterface<HookCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls_;
    }
    void TearDown() override {
        g_calls = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> calls_;
};

TEST_P(FrameHookTest, EachHookTheClassHasRunsOncePerFrame) {
    const HookCase& c = GetParam();
    GameObject* go = GameObject::Create("A");
    c.add(*go);
    Step();  // starts the component and runs its first frame
    calls_.clear();
    Step();
    EXPECT_EQ(calls_, c.oneFrame);
    // A copy is made from the class's registered name or, unregistered, not at all;
    // what is copied behaves as the original.
    if (go->ComponentAt(1)->typeInfo()) {
        GameObject* copy = engine::Instantiate(go);
        copy->SetName("A");
        go->SetActive(false);
        Step();
        calls_.clear();
        Step();
        EXPECT_EQ(calls_, c.oneFrame) << "the copy";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, FrameHookTest,
    ::testing::Values(
        HookCase{"NoHook", AddTyped<Quiet>(), {}}, HookCase{"UpdateOnly", AddTyped<Updates>(), {"A.Update"}},
        HookCase{"LateUpdateOnly", AddTyped<LateOnly>(), {"A.LateUpdate"}},
        HookCase{"FixedUpdateOnly", AddTyped<FixedOnly>(), {"A.FixedUpdate"}},
        HookCase{"OverrideInTheBase", AddTyped<InheritsUpdate>(), {"A.Update"}},
        HookCase{"OverloadBesideTheOverride", AddTyped<OverloadedUpdate>(), {"A.Update"}},
        HookCase{
            "AllThreeByTemplate", AddTyped<RegisteredAll>(), {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        HookCase{
            "AllThreeByName", AddNamed("Test::RegisteredAll"), {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        HookCase{"NoHookByName", AddNamed("Test::RegisteredQuiet"), {}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return info.param.name; });

TEST_F(FrameHookTest, HooksRunInCreationOrderAcrossClassesWithAndWithoutThem) {
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Updates>();
    first->AddComponent<Quiet>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<LateOnly>();
    second->AddComponent<RegisteredAll>();
    first->AddComponent<InheritsUpdate>();
    Step();
    calls_.clear();
    Step();
    EXPECT_EQ(calls_, (std::vector<std::string>{"Second.FixedUpdate", "First.Update", "Second.Update",
                                                "First.Update", "Second.LateUpdate", "Second.LateUpdate"}));
}

TEST_F(FrameHookTest, ManyDestroyedLeaveTheOthersRunningInOrder) {
    // Enough leave at once that the lists are compacted between frames.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("O" + std::to_string(i));
        go->AddComponent<Quiet>();
        go->AddComponent<RegisteredAll>();
        objects.push_back(go);
    }
    Step();
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) engine::Destroy(objects[static_cast<size_t>(i)]);
    Step();
    calls_.clear();
    Step();
    std::vector<std::string> want;
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"})
        for (int i = 0; i < 300; i += 3) want.push_back("O" + std::to_string(i) + "." + hook);
    EXPECT_EQ(calls_, want);
    // One added after the compaction joins at the end.
    GameObject* late = GameObject::Create("Late");
    late->AddComponent<Updates>();
    Step();
    calls_.clear();
    Step();
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "Late.Update"), 1);
    const auto lastUpdate = std::find(calls_.begin(), calls_.end(), "O0.LateUpdate");
    EXPECT_EQ(*(lastUpdate - 1), "Late.Update");
}

}  // namespace
