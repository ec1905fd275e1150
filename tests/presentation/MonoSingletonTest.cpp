// Scene singletons: find or create, one instance only, survival across loads.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "kit/MonoSingleton.h"
#include "support/EngineFixture.h"

namespace {
// Puts one test-only component type through creation, duplication, loss, scene loads and shutdown.
// Shared() both finds and creates the instance, so a test keeps its first answer, as a pointer or
// a Ref, and compares later answers with it. HasInstance() and IsInitialized() are checked after a
// loss and before the next Shared() call, which would make a new instance and hide the empty
// state.
class Jukebox : public Kestrun::MonoSingleton<Jukebox> {
  public:
    // Counted per instance, so a replacement starts again at 0 and a value of 1 means set-up ran
    // exactly once on that object.
    int inits = 0;

  protected:
    void InitSingleton() override { ++inits; }
};
}  // namespace

// The registered string is what the object name and the log messages are compared with, so
// changing it breaks those expectations.
ENGINE_REGISTER_TYPE(Jukebox, "Test::Jukebox") {}

class MonoSingletonTest : public testing_support::EngineTest {};

TEST_F(MonoSingletonTest, SharedCreatesAnObjectNamedAfterTheTypeOnce) {
    Jukebox* j = Jukebox::Shared();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->gameObject()->name(), "Test::Jukebox");
    EXPECT_EQ(Jukebox::Shared(), j);
    EXPECT_EQ(j->inits, 1);
    EXPECT_TRUE(Jukebox::IsInitialized());
}

TEST_F(MonoSingletonTest, SecondInstanceDestroysItselfButKeepsItsObject) {
    Jukebox* first = Jukebox::Shared();
    auto* other = engine::GameObject::Create("Later");
    // Tells whether the object is still alive without following a raw pointer that may dangle.
    engine::Ref<engine::GameObject> otherObject(other);
    // The duplicate removes itself while it is being added, so the caller gets null instead of a
    // pointer to a dead component.
    EXPECT_EQ(other->AddComponent<Jukebox>(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "Another instance of Test::Jukebox is already exist! Destroying self."));
    EXPECT_EQ(other->GetComponent<Jukebox>(), nullptr);
    EXPECT_TRUE(otherObject);
    EXPECT_EQ(Jukebox::Shared(), first);
}

TEST_F(MonoSingletonTest, InstanceSurvivesSceneLoadsAndReadsEmptyOnceDestroyed) {
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    Jukebox* j = Jukebox::Shared();
    engine::Ref<Jukebox> ref(j);
    engine::SceneManager::LoadSceneNow("Next");
    EXPECT_TRUE(ref);
    EXPECT_EQ(Jukebox::Shared(), j);

    engine::DestroyImmediate(j->gameObject());
    EXPECT_FALSE(Jukebox::HasInstance());
    EXPECT_FALSE(Jukebox::IsInitialized());
    Jukebox* again = Jukebox::Shared();  // a fresh one is made, not a dangling one returned
    ASSERT_NE(again, nullptr);
    // j points to a destroyed object by now and a new one may reuse its address, so the comparison
    // goes through Refs.
    EXPECT_NE(engine::Ref<Jukebox>(again), ref);
}

// However the first instance goes, the next one is a full singleton: set up
// once and kept across the following load.
struct LossCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*lose)(Jukebox*);
};

// ctest lists a case by its name rather than its bytes.
[[maybe_unused]] void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

class MonoSingletonLossTest : public MonoSingletonTest, public testing::WithParamInterface<LossCase> {};

TEST_P(MonoSingletonLossTest, NextInstanceIsInitialisedAndSurvivesALoad) {
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Later", [](engine::Scene&) {});
    GetParam().lose(Jukebox::Shared());
    // Gives the Destroy case a frame to take effect; the DestroyImmediate cases do not need it.
    Step();
    EXPECT_FALSE(Jukebox::HasInstance());

    Jukebox* again = Jukebox::Shared();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->inits, 1);
    EXPECT_TRUE(Jukebox::IsInitialized());
    engine::Ref<Jukebox> ref(again);
    engine::SceneManager::LoadSceneNow("Next");
    engine::SceneManager::LoadSceneNow("Later");
    EXPECT_TRUE(ref);
    EXPECT_EQ(Jukebox::Shared(), again);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, MonoSingletonLossTest,
    testing::Values(LossCase{"DestroyImmediate",
                             [](Jukebox* j) { engine::DestroyImmediate(j->gameObject()); }},
                    LossCase{"Destroy", [](Jukebox* j) { engine::Destroy(j->gameObject()); }},
                    LossCase{"DestroyComponentOnly", [](Jukebox* j) { engine::DestroyImmediate(j); }}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST_F(MonoSingletonTest, DeleteSharedClearsEverythingAndLogs) {
    engine::Ref<Jukebox> ref(Jukebox::Shared());
    Jukebox::DeleteShared();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "!!!DeleteShared!!!"));
    EXPECT_FALSE(Jukebox::IsInitialized());
    // IsInitialized() is already false before this frame, while the component itself is expected
    // to be gone after it.
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(MonoSingletonTest, AfterQuitSharedAnswersNothing) {
    // An instance has to exist before shutdown, so that the null below comes from quitting and not
    // from a singleton that was never made.
    Jukebox::Shared();
    engine_->Shutdown();
    EXPECT_EQ(Jukebox::Shared(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[Singleton] Instance 'Test::Jukebox' already destroyed. Returning null."));
}
