// Scene loads (replace, survivors, async completion, build index) and routines
// ending with the component that owns them.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

// Checks when scene loads take effect and when routines stop, by stepping the engine frame by
// frame and looking at what remains. The scene tests share a fixture that holds one scene in
// memory as JSON and registers the other as a builder function. Ticker counts the frames its
// routine runs, so a count that stands still shows a stopped routine. Marker carries a reference
// to follow through a load, and is also a plain host for routines. Its registered type and field
// names are the ones the scene JSON uses.
class Ticker : public engine::Component {
  public:
    int ticks = 0;
    engine::RoutineHandle handle;
    void Start() override { handle = StartCoroutine(Count()); }
    engine::Routine Count() {
        // Has no end of its own, so a handle that is no longer running was stopped from outside.
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

class Marker : public engine::Component {
  public:
    engine::Ref<engine::GameObject> partner;
};

}  // namespace

ENGINE_REGISTER_TYPE(Ticker, "Test::Ticker") {}
ENGINE_REGISTER_TYPE(Marker, "Test::Marker") {
    type.Field("partner", &Marker::partner);
}

using engine::GameObject;
using engine::SceneManager;

class SceneLoadTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The partner is listed after the object that refers to it, so the link can be resolved
        // only once later roots exist. The path starts with a root's name.
        engine::Resources::AddMemoryText("Scenes/Arena", R"({"objects": [
            {"name": "Player", "components": [{"type": "Test::Marker", "fields": {"partner": {"ref": "Camera Rig/Camera"}}}]},
            {"name": "Camera Rig", "children": [{"name": "Camera"}]}]})");
        // Position in this list is the build index: Boot is 0 and Arena is 1.
        SceneManager::SetBuildScenes({"Boot", "Arena"});
        SceneManager::RegisterScene("Boot", [](engine::Scene& s) { GameObject::Create("BootThing", &s); });
    }
    void TearDown() override {
        engine::Resources::RemoveMemoryText("Scenes/Arena");
        SceneManager::SetBuildScenes({});
        EngineTest::TearDown();
    }
};

TEST_F(SceneLoadTest, LoadReplacesObjectsButKeepsSurvivorsAndLinksRootsInTheDocument) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<GameObject> bootThing(engine::FindGameObject("BootThing"));
    GameObject* keeper = GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    engine::Ref<GameObject> keeperRef(keeper);

    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_TRUE(bootThing);  // completes on the next frame, not at once
    Step();
    EXPECT_FALSE(bootThing);
    EXPECT_TRUE(keeperRef);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    GameObject* player = engine::FindGameObject("Player");
    ASSERT_NE(player, nullptr);  // scene copies keep their names
    auto* marker = player->GetComponent<Marker>();
    ASSERT_TRUE(marker->partner);
    EXPECT_EQ(marker->partner->name(), "Camera");
    EXPECT_FALSE(marker->partner->IsTemplate());  // points at the scene's copy, not the document
    // A count of two would mean the search also finds the document's own object.
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrameWithItsCallback) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    int completedAt = -1;
    auto op = SceneManager::LoadSceneAsync("Arena");
    ASSERT_NE(op, nullptr);
    op->OnCompleted([&](engine::AsyncOperation& o) {
        EXPECT_TRUE(o.isDone());
        completedAt = engine::Time::FrameCount();
    });
    // Read before any step: the load is still pending after one frame and done in the second,
    // hence the + 2 below.
    const int startFrame = engine::Time::FrameCount();
    Step();
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completedAt, startFrame + 2);
    int late = 0;
    op->OnCompleted([&](engine::AsyncOperation&) { ++late; });  // already done: runs at once
    EXPECT_EQ(late, 1);
}

TEST_F(SceneLoadTest, UnknownScenesAreRefused) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The build list has two entries, so only 0 and 1 are valid.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "scene is not in the build: Nowhere"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no scene at build index 7"));
}

class RoutineOwnerTest : public testing_support::EngineTest {};

TEST_F(RoutineOwnerTest, RoutinesEndWhenTheirObjectDeactivatesOrIsDestroyed) {
    GameObject* go = GameObject::Create("T");
    auto* ticker = go->AddComponent<Ticker>();
    Step(3);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_TRUE(ticker->handle.IsRunning());
    // The routine ends inside this call; the handle is checked before another frame runs.
    go->SetActive(false);
    EXPECT_FALSE(ticker->handle.IsRunning());
    Step(2);
    EXPECT_EQ(ticker->ticks, 3);

    go->SetActive(true);  // started already: Start does not run again, so no routine either
    Step();
    EXPECT_EQ(ticker->ticks, 3);
    ticker->handle = ticker->StartCoroutine(ticker->Count());
    Step();
    // Copied out first, because the component that holds the handle goes away with its object.
    engine::RoutineHandle h = ticker->handle;
    engine::Destroy(go);
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine_->routines().RunningCount(), 0u);
}

TEST_F(RoutineOwnerTest, InactiveComponentCannotStartRoutines) {
    GameObject* go = GameObject::Create("T");
    auto* ticker = go->AddComponent<Ticker>();
    go->SetActive(false);
    EXPECT_FALSE(ticker->StartCoroutine(ticker->Count()).IsRunning());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "routine not started"));
}

TEST_F(RoutineOwnerTest, TimeWaitsFollowTheEngineTimeScale) {
    GameObject* go = GameObject::Create("T");
    auto* host = go->AddComponent<Marker>();
    bool scaledDone = false, realDone = false;
    // The flag is a parameter, not a capture: the coroutine keeps its parameters, while the
    // closure is a temporary that is gone after this statement.
    host->StartCoroutine([](bool& done) -> engine::Routine {
        co_await engine::WaitForSeconds{0.5f};
        done = true;
    }(scaledDone));
    host->StartCoroutine([](bool& done) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.5f};
        done = true;
    }(realDone));
    engine::Time::SetTimeScale(0.5f);
    Step(35);  // 0.58 s of real time, 0.29 s of scaled time
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    // 65 frames in all make about 1.08 s of real time and 0.54 s of scaled time, just past the
    // wait.
    Step(30);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineOwnerTest, RoutineStartedBetweenFramesResumesInTheNextFrame) {
    GameObject* go = GameObject::Create("T");
    auto* host = go->AddComponent<Marker>();
    std::vector<int> resumedAt;
    host->StartCoroutine([](std::vector<int>& out) -> engine::Routine {
        for (int i = 0; i < 3; ++i) {
            co_await engine::NextFrame{};
            out.push_back(engine::Time::FrameCount());
        }
    }(resumedAt));
    Step(4);
    // The first resume is in frame 1, not 2. The loop is over after three, so the fourth step adds
    // nothing.
    EXPECT_EQ(resumedAt, (std::vector<int>{1, 2, 3}));
}
