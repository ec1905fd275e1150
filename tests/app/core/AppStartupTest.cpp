// The application object's start-up: its services in order, one frame apart,
// the table failure shown with a retry, the dependency check's limit, and the
// one registered instance.
#include <thread>

#include "app/core/AppTestSupport.h"
#include "app/core/AttributionStart.h"
#include "app/core/DependencyCheck.h"
#include "app/core/StaticDataErrorView.h"
#include "engine/AtomicFile.h"
#include "engine/ObjectApi.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/ScratchDir.h"

namespace app_test {
namespace {

using Quillnest::BuildTools::BuildSetting;
using Quillnest::Core::App;

// Runs the application object's start-up on replaced services whose calls are recorded by name and
// frame, then checks which ran, how often and when. Flags such as tablesSucceed change how those
// services answer; tests set them and call Install before the start-up or the retry that should
// see them, then create the application and step through its frames. Build settings are likewise
// overridden before the application is made. The attribution secret's parser and the dependency
// check are also tested directly, without an application.
class AppStartupTest : public AppTest {
  protected:
    void WithAttributionKey(const std::string& key, const std::string& secret = "") {
        // Works on a copy of the current settings, so everything but the two attribution fields
        // keeps its value.
        BuildSetting s = BuildSetting::singleton();
        s._adjust = key;
        s._adjust_secret = secret;
        BuildSetting::Override(s);
    }
};

TEST_F(AppStartupTest, ServicesStartInOrderOneFrameApart) {
    WithAttributionKey("app-token");
    MakeApp();
    Step(20);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"profile", "crash kit", "attribution", "social", "activate", "tables",
                                        "audio", "tracking on", "analytics", "ads", "dependencies"}));
    // Frames are counted from the attribution start, so the test does not depend on how many
    // frames pass before it.
    const int start = FrameOf("attribution");
    EXPECT_EQ(FrameOf("social"), start + 1);
    EXPECT_EQ(FrameOf("tables"), start + 2);
    EXPECT_EQ(FrameOf("audio"), start + 2) << "a load that answers at once does not cost a frame";
    EXPECT_EQ(FrameOf("tracking on"), start + 3);
    EXPECT_EQ(FrameOf("analytics"), start + 5) << "tracking is followed by two frames";
    EXPECT_EQ(FrameOf("ads"), start + 6);
    // Ads start at +6, the flag takes +7 and the dependency check follows at +8.
    EXPECT_EQ(FrameOf("dependencies"), start + 8) << "the initialised flag takes a frame of its own";
    EXPECT_TRUE(App::IsInitialized());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(AppStartupTest, InitialisedOnlyOnceAdsStarted) {
    MakeApp();
    for (int i = 0; i < 20 && Count("ads") == 0; ++i) {
        // Checked before each step, so the flag is seen to be off right up to the frame in which
        // ads start. The bound of 20 keeps a stuck start-up from looping forever.
        EXPECT_FALSE(App::IsInitialized());
        Step();
    }
    ASSERT_EQ(Count("ads"), 1);
    // The flag is set one frame after ads, hence one more step.
    Step();
    EXPECT_TRUE(App::IsInitialized());
}

TEST_F(AppStartupTest, AudioWaitsForASlowTableLoad) {
    tablesAnswerAtOnce = false;
    Install();
    MakeApp();
    Step(30);
    EXPECT_EQ(Count("audio"), 0);
    EXPECT_FALSE(App::IsInitialized()) << "a load that never answers keeps the game uninitialised";
    // The start-up has been waiting at the table load; the late answer must let it carry on from
    // there to audio and the rest.
    AnswerTables(true);
    Step(20);
    EXPECT_EQ(Count("audio"), 1);
    EXPECT_TRUE(App::IsInitialized());
}

TEST_F(AppStartupTest, ShortAttributionKeyDoesNotStartTheKit) {
    WithAttributionKey("x");
    MakeApp();
    Step(20);
    EXPECT_EQ(Count("attribution"), 0);
    // A skipped attribution kit must not hold up the services after it.
    EXPECT_EQ(Count("social"), 1);
}

TEST_F(AppStartupTest, AttributionSecretReachesTheKitInOrder) {
    // The numbers are out of ascending order and surrounded by uneven blanks, so a sorted, shifted
    // or badly trimmed result would show.
    WithAttributionKey("app-token", "( 7, 1 ,2, 3,4 )");
    MakeApp();
    Step(3);
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].appToken, "app-token");
    EXPECT_TRUE(attribution[0].sandbox) << "a development build reports to the sandbox";
    ASSERT_TRUE(attribution[0].appSecret);
    EXPECT_EQ(*attribution[0].appSecret, (std::array<int64_t, 5>{7, 1, 2, 3, 4}));
}

// One text for the secret parser and whether it should be accepted. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct SecretCase {
    const char* name;
    const char* text;
    bool accepted;
};

class AttributionSecretTest : public ::testing::TestWithParam<SecretCase> {};

TEST_P(AttributionSecretTest, OnlyFiveIntegersAreASecret) {
    EXPECT_EQ(Quillnest::Core::ParseAttributionSecret(GetParam().text).has_value(), GetParam().accepted);
}

// Each rejected text breaks one rule: the number of pieces, an empty piece, or a piece that is not
// a whole number. The twenty nines exceed the largest signed 64-bit value, about 9.2e18, and must
// be refused instead of wrapping or being cut to the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, AttributionSecretTest,
    ::testing::Values(SecretCase{"Five", "1,2,3,4,5", true},
                      SecretCase{"BlanksAndParentheses", "(1, 2, 3, 4, 5)", true},
                      SecretCase{"Negative", "-1,2,3,4,5", true}, SecretCase{"Four", "1,2,3,4", false},
                      SecretCase{"Six", "1,2,3,4,5,6", false}, SecretCase{"NotANumber", "1,2,x,4,5", false},
                      SecretCase{"EmptyPiece", "1,,3,4,5", false},
                      SecretCase{"BeyondSixtyFourBits", "1,2,3,4,99999999999999999999", false},
                      SecretCase{"Fraction", "1,2,3,4,5.5", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStartupTest, SocialKitAlreadyUpIsOnlyToldTheAppIsActive) {
    // The social kit starts once per process; this engine may not be the first.
    socialReady = true;
    Install();
    MakeApp();
    Step(20);
    EXPECT_EQ(Count("social"), 0);
    EXPECT_EQ(Count("activate"), 1);
}

TEST_F(AppStartupTest, SocialKitStartsOncePerProcess) {
    MakeApp();
    Step(20);
    ASSERT_EQ(Count("social"), 1);
    // A later engine (the same process) does not start it again.
    App::singleton->gameObject()->SetActive(false);
    // The first application must be gone before the next is made, because one created beside a
    // registered instance destroys itself.
    engine::DestroyImmediate(App::singleton->gameObject());
    MakeApp();
    Step(20);
    EXPECT_EQ(Count("social"), 1);
}

TEST_F(AppStartupTest, FailedTablesAreShownAndRetried) {
    tablesSucceed = false;
    Install();
    App* app = MakeApp();
    Step(30);
    EXPECT_FALSE(App::IsInitialized()) << "no lobby with empty tables";
    EXPECT_EQ(Count("audio"), 0);
    ASSERT_NE(app->staticDataError(), nullptr);
    EXPECT_NE(app->staticDataError()->message()->text.find("불러오지 못했습니다"), std::string::npos);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "정적 데이터를 불러오지 못했습니다"));

    tablesSucceed = true;
    // Puts the working loader in place while the application is showing the error, so the retry
    // has to use the services current at the time of the click.
    Install();
    ASSERT_TRUE(app->staticDataError()->retryButton()->Click());
    Step(30);
    // Two loads: the one that failed and the retry. A start-up that retried by itself would count
    // more.
    EXPECT_EQ(Count("tables"), 2);
    EXPECT_EQ(app->staticDataError(), nullptr);
    EXPECT_TRUE(App::IsInitialized());
}

TEST_F(AppStartupTest, MissingParserIsReportedAndShown) {
    parserExists = false;
    Install();
    App* app = MakeApp();
    Step(20);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Quillnest.Statics.Parser is null"));
    // A missing parser ends like a failed load: the error view is up and the game stays
    // uninitialised.
    EXPECT_NE(app->staticDataError(), nullptr);
    EXPECT_FALSE(App::IsInitialized());
}

TEST_F(AppStartupTest, BrokenShippedTablesStopTheStartWithTheMessage) {
    // The game's own loader, on resources without a versions file.
    auto real = std::make_shared<Quillnest::Core::AppServices>(*Quillnest::Core::CurrentAppServices());
    // Only the table loader becomes the real one. The other services stay the recorded ones, so
    // the audio count below still works.
    real->loadStaticTables = Quillnest::Core::AppServices::Real().loadStaticTables;
    Quillnest::Core::SetAppServices(real);
    App* app = MakeApp();
    Step(20);
    EXPECT_NE(app->staticDataError(), nullptr);
    EXPECT_FALSE(App::IsInitialized());
    EXPECT_EQ(Count("audio"), 0);
}

TEST_F(AppStartupTest, DependencyCheckGivesUpAfterFifteenSeconds) {
    checkAnswersAtOnce = false;
    Install();
    App* app = MakeApp();
    Step(20);
    ASSERT_EQ(Count("dependencies"), 1);
    // The game is ready without waiting for the dependency check, which never answers here.
    EXPECT_TRUE(App::IsInitialized());
    // 870 frames. The check began within the 20 frames before, so at most 890 frames, about 14.8
    // s, have passed. The 60 frames after that bring it to at least 930, or 15.5 s, which is past
    // the limit.
    Step(static_cast<int>(14.5 * 60));
    EXPECT_GT(engine_->routines().RunningCount(app), 0u) << "still waiting before the limit";
    Step(60);
    EXPECT_EQ(engine_->routines().RunningCount(app), 0u) << "the start-up ended at the 15 s limit";
}

TEST(DependencyCheckTest, CompletionFromAnotherThreadIsSeen) {
    std::thread worker;
    auto state =
        Quillnest::Core::StartDependencyCheck([&worker](std::function<void(const std::string&)> done) {
            worker = std::thread([done] { done("Available"); });
        });
    // Joining first guarantees that the callback has finished, so the flags can be read without a
    // race.
    worker.join();
    EXPECT_FALSE(state->waiting.load());
    EXPECT_TRUE(state->available.load());
}

TEST(DependencyCheckTest, FailureIsLoggedAndStillEndsTheWait) {
    std::vector<std::string> errors;
    // Subscribed before the check starts, because this callback answers inside the call and its
    // error would otherwise be missed. It is unsubscribed while the captured list still exists.
    const int id = engine::Log::Subscribe([&errors](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
    });
    auto state = Quillnest::Core::StartDependencyCheck(
        [](std::function<void(const std::string&)> done) { done("UnavailableMissing"); });
    engine::Log::Unsubscribe(id);
    // A failure has to clear the waiting flag too, or the start-up would sit out the whole time
    // limit.
    EXPECT_FALSE(state->waiting.load());
    EXPECT_FALSE(state->available.load());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not resolve all Firebase dependencies UnavailableMissing");
}

TEST_F(AppStartupTest, SecondAppDestroysItselfAndLeavesTheLogAlone) {
    App* first = MakeApp("First");
    Step();
    // Held by a Ref because the object destroys itself during the next step; a plain pointer would
    // dangle, while the Ref turns false.
    engine::Ref<App> second = MakeApp("Second");
    EXPECT_EQ(second->slack(), nullptr) << "only the registered instance reports errors";
    Step();
    EXPECT_EQ(App::singleton.Get(), first);
    EXPECT_FALSE(second) << "the second application object is gone";
    // Both applications reach the profile service, so that call comes before a surplus instance
    // drops out.
    EXPECT_EQ(Count("profile"), 2);
    EXPECT_EQ(Count("crash kit"), 1) << "only the registered instance hooks the crash kit";
}

TEST_F(AppStartupTest, ReleaseBuildLogsOnlyErrors) {
    BuildSetting release = BuildSetting::singleton();
    release._dev = false;
    BuildSetting::Override(release);
    MakeApp();
    // Read without a step: the log level is already set when the application has been made.
    EXPECT_EQ(engine::Log::MinLevel(), engine::LogLevel::Error);
    EXPECT_EQ(App::singleton->slack(), nullptr) << "release builds have no reporter";
}

TEST_F(AppStartupTest, CoroutineRunsOnTheAppAcrossSceneLoads) {
    // With no application to run on, the call must log an error and give back a handle that is not
    // running.
    EXPECT_FALSE(App::Coroutine([]() -> engine::Routine { co_return; }()).IsRunning());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[App.Coroutine]"));
    MakeApp();
    Step();
    int ticks = 0;
    // The counter is passed as a parameter, not captured. The lambda is a temporary that is gone
    // before the routine resumes, so captures would dangle, while parameters are copied into the
    // coroutine's frame.
    auto handle = App::Coroutine([](int* t) -> engine::Routine {
        while (true) {
            ++*t;
            co_await engine::NextFrame{};
        }
    }(&ticks));
    Step(3);
    EXPECT_TRUE(handle.IsRunning());
    App::CancelCoroutine(handle);
    const int at = ticks;
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(ticks, at);
}

TEST_F(AppStartupTest, FirstStartMarkersSavedByAnalyticsShareOneWrite) {
    testing_support::ScratchDir scratch("app-settings");
    const std::filesystem::path file = scratch / "settings.json";
    engine::Settings::Close();
    engine::Settings::Open(file);
    bool writtenInside = false;
    auto s = std::make_shared<Quillnest::Core::AppServices>(*Quillnest::Core::CurrentAppServices());
    s->initAnalytics = [&] {
        for (const char* key : {"first_open", "cohort", "first_session"}) {
            engine::Settings::SetInt(key, 1);
            engine::Settings::Save();
            // Looks for the file right after each Save. It must not appear until analytics has
            // finished, which shows that the saves are held back and written together.
            writtenInside = writtenInside || std::filesystem::exists(file);
        }
    };
    Quillnest::Core::SetAppServices(s);
    MakeApp();
    Step(20);
    EXPECT_FALSE(writtenInside) << "each marker was written on its own";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Replacing an existing settings file leaves a backup beside it, so no backup means a single
    // write.
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::BackupPath(file)))
        << "the file was written more than once";
    // Closed and opened again so that the values are read from the file and not from memory.
    engine::Settings::Close();
    engine::Settings::Open(file);
    EXPECT_EQ(engine::Settings::GetInt("first_open"), 1);
    EXPECT_EQ(engine::Settings::GetInt("first_session"), 1);
    engine::Settings::Close();
}

}  // namespace
}  // namespace app_test
