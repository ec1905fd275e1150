// The loader's timing and the pause and resume handling of the application object.
#include "app/core/AppTestSupport.h"
#include "app/core/StartPrefetch.h"
#include "engine/ObjectApi.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace app_test {
namespace {

using Quillnest::Core::App;
using Quillnest::Core::Loader;

// Runs the loader and the application object through real scene loads and frame steps, then the
// application object through pauses on a clock the test moves by hand. The loader tests open a
// scene holding both objects and step the engine while the App starts, which the recorders from
// AppTest can hold up by leaving the table load unanswered. The pause tests need no loader: they
// make an App, step it through its start, pause, and look at the recorded calls.
class LoaderTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Scenes built in code stay registered for the whole process, so they
        // get names of their own and keep nothing of the test.
        engine::SceneManager::SetBuildScenes({"LoaderUnderTest", "GameUnderTest"});
        engine::SceneManager::RegisterScene("LoaderUnderTest", [](engine::Scene& scene) {
            engine::GameObject::Create("App", &scene)->AddComponent<App>();
            engine::GameObject::Create("Loader", &scene)->AddComponent<Loader>();
        });
        engine::SceneManager::RegisterScene(
            "GameUnderTest", [](engine::Scene& scene) { engine::GameObject::Create("Main Camera", &scene); });
    }

    std::string ActiveScene() const {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active ? active->name() : "";
    }

    engine::Ref<Loader> loader;
};

TEST_F(LoaderTest, WaitsForTheAppThenOpensTheGameScene) {
    // With the table answer held back, sixty frames must pass without a scene change;
    // AnswerTables() then lets the start-up finish.
    tablesAnswerAtOnce = false;
    Install();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LoaderUnderTest"));
    loader = engine::FindObjectOfType<Loader>();
    Step(60);
    EXPECT_EQ(ActiveScene(), "LoaderUnderTest") << "the game scene waits for the start-up";
    AnswerTables(true);
    int frames = 0;
    // The change may take several frames, so it is waited for, but for sixty at most: a failure
    // then ends in the check below and not in a hang.
    while (ActiveScene() != "GameUnderTest" && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_EQ(ActiveScene(), "GameUnderTest");
    EXPECT_TRUE(App::IsInitialized());
    EXPECT_TRUE(App::singleton) << "the application object survives the load";
    EXPECT_TRUE(loader) << "the loader stays while the logo plays";
}

TEST_F(LoaderTest, DocumentsNamedForTheStartAreReadWhileTheAppStarts) {
    engine::Resources::AddMemoryText("Prefabs/ReadAtStart", R"({"name": "AsAtStart"})");
    // Shared with the registered callback, so the counter lives as long as either holder.
    auto asked = std::make_shared<int>(0);
    const int id = Quillnest::Core::StartPrefetch::Add([asked]() -> std::vector<std::string> {
        ++*asked;
        return {"Prefabs/ReadAtStart", "Prefabs/NoSuchDocument"};
    });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LoaderUnderTest"));
    Step();
    EXPECT_EQ(*asked, 1);
    // Already being read: a change now is not seen by the load.
    engine::Resources::AddMemoryText("Prefabs/ReadAtStart", R"({"name": "Changed"})");
    engine::GameObject* read = engine::Resources::LoadTemplate("Prefabs/ReadAtStart");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "AsAtStart");
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/NoSuchDocument"), nullptr);
    Step(30);
    EXPECT_EQ(*asked, 1) << "asked once per loader start";
    // Taken out by its id, so later tests do not prefetch these paths.
    Quillnest::Core::StartPrefetch::Remove(id);
    engine::Resources::RemoveMemoryText("Prefabs/ReadAtStart");
    EXPECT_TRUE(Quillnest::Core::StartPrefetch::Paths().empty());
}

TEST_F(LoaderTest, RaisesLoadCompleteOnceAfterTwoAndAHalfSecondsAndGoes) {
    int raised = 0;
    Loader::OnLoadComplete().Subscribe([&raised] { ++raised; });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LoaderUnderTest"));
    // This reference turns false once the loader is destroyed, which is what ends the second loop
    // below.
    loader = engine::FindObjectOfType<Loader>();
    while (!App::IsInitialized()) Step();
    const double initialisedAt = engine::Time::ScaledTime();
    while (loader && engine::Time::ScaledTime() - initialisedAt < 5.0) Step();
    // A loader that never goes stops the loop at five seconds and fails the checks; a time of 2.4
    // to 2.6 seconds passes.
    const double gone = engine::Time::ScaledTime() - initialisedAt;
    EXPECT_FALSE(loader);
    EXPECT_NEAR(gone, 2.5, 0.1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Loader::IsDone());
    Loader::OnLoadComplete().Invoke();
    EXPECT_EQ(raised, 1) << "its listeners were removed";
}

class PauseTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        App::SetPauseClock([this] { return now; });
    }
    // The clock moves between the two switches and no frame is stepped, so the time away is just
    // the seconds given, which may be negative.
    void PauseFor(double seconds) {
        engine_->SetPaused(true);
        now += seconds;
        engine_->SetPaused(false);
    }
    double now = 1000.0;
};

struct ResumeCase {
    const char* name;
    double away;
    bool initialised;
    bool sessionRestarts;
};

class ResumeTest : public PauseTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, OnlyALongPauseOfAnInitialisedGameCountsAsANewSession) {
    // Tables left unanswered keep the App uninitialised, which the assertion below confirms.
    tablesAnswerAtOnce = GetParam().initialised;
    socialReady = true;
    Install();
    MakeApp();
    Step(20);
    ASSERT_EQ(App::IsInitialized(), GetParam().initialised);
    // Activations during the start-up are not the resume's doing, so they are counted here and
    // subtracted.
    const int activatedBefore = Count("activate");
    PauseFor(GetParam().away);
    EXPECT_EQ(Count("activate") - activatedBefore, GetParam().sessionRestarts ? 1 : 0);
    EXPECT_EQ(Count("pause interstitial"), GetParam().sessionRestarts ? 1 : 0);
}

// A pause of 5.0 seconds is still short and one of 6.0 is long. The last case takes the clock from
// 1000 to -2600, and that negative time away counts as short.
INSTANTIATE_TEST_SUITE_P(Pauses, ResumeTest,
                         ::testing::Values(ResumeCase{"Short", 4.9, true, false},
                                           ResumeCase{"ExactlyFive", 5.0, true, false},
                                           ResumeCase{"Long", 6.0, true, true},
                                           ResumeCase{"LongBeforeInitialised", 6.0, false, false},
                                           ResumeCase{"ClockWentBack", -3600.0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, NoPauseAdWhenTheAdsSayNo) {
    pauseAd = false;
    Install();
    MakeApp();
    Step(20);
    // Sixty seconds is a long pause by the cases above, so the length is not what keeps the ad
    // away.
    PauseFor(60);
    EXPECT_EQ(Count("pause interstitial"), 0);
}

}  // namespace
}  // namespace app_test
