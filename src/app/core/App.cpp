/*
 * Brings the application up and keeps it running as a single object. Awake claims the singleton
 * and subscribes to the log, Start launches the startup coroutine, and that coroutine initialises
 * the services one after another with frames between them, holding at the static tables until they
 * load. Errors from the log go to the crash log at once and, in development builds, to the remote
 * reporter, by way of a queue that Update drains when they come from another thread. Once startup
 * is done, a long enough pause counts as a new session on return.
 */
#include "app/core/App.h"

#include <chrono>

#include "app/core/AppServices.h"
#include "app/core/AttributionStart.h"
#include "app/core/BuildSetting.h"
#include "app/core/DeviceInfo.h"
#include "app/core/SlackLogger.h"
#include "app/core/StaticDataErrorView.h"
#include "data/locale/LanguageSetting.h"
#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Settings.h"
#include "engine/Time.h"

ENGINE_REGISTER_TYPE(Quillnest::Core::App, "Quillnest::Core::App") {}
ENGINE_REGISTER_TYPE(Quillnest::Core::Menu, "Quillnest::Core::Menu") {}

namespace Quillnest::Core {

using BuildTools::BuildSetting;

engine::Ref<App> App::singleton;

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    // A steady clock does not jump when the device's time is changed, so a pause length cannot
    // come out negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& PauseClock() {
    static auto* clock = new std::function<double()>(&SteadySeconds);  // process-wide; never freed
    return *clock;
}

}  // namespace

bool App::IsInitialized() {
    App* app = singleton.Get();
    return app && app->_isInitialized;
}

Statics::SystemLanguage App::Language() {
    return Statics::LanguageSetting::Get();
}

void App::SetLanguage(Statics::SystemLanguage language) {
    Statics::LanguageSetting::Set(language);
}

engine::RoutineHandle App::Coroutine(engine::Routine routine) {
    App* app = singleton.Get();
    if (!app) {
        engine::Log::Error("[App.Coroutine] 등록된 App이 없습니다.");
        return {};
    }
    return app->StartCoroutine(std::move(routine));
}

void App::CancelCoroutine(engine::RoutineHandle handle) {
    if (App* app = singleton.Get()) app->StopCoroutine(handle);
}

void App::RegistDontDestroy() {
    App* app = singleton.Get();
    if (!app) return;
    app->gameObject()->SetActive(true);
    engine::DontDestroyOnLoad(app->gameObject());
}

// An empty function restores the steady clock. Changing the clock during a pause would subtract
// readings of two different clocks.
void App::SetPauseClock(std::function<double()> clock) {
    PauseClock() = clock ? std::move(clock) : std::function<double()>(&SteadySeconds);
}

void App::Awake() {
    const std::shared_ptr<const AppServices> services = CurrentAppServices();
    if (services->loadProfile) services->loadProfile();
    if (!BuildSetting::IS_DEV()) engine::Log::SetMinLevel(engine::LogLevel::Error);
    _isInitialized = false;
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    // A second App leaves here without a log subscription; Start then returns early for it, and
    // OnDestroy leaves the singleton to the first one.
    if (singleton.Get() && singleton.Get() != this) {
        // Only the first application object forwards errors: a second one
        // would send every error twice and outlive its scene object.
        engine::Destroy(gameObject());
        return;
    }
    singleton = this;
    // OnLog compares against this, so it is set before the subscription.
    mainThread_ = std::this_thread::get_id();
    if (services->startCrashKit) lastCrashNote_ = services->startCrashKit();
    crashLog_ = services->crashLog;
    if (BuildSetting::IS_DEV()) {
        _slack = std::make_unique<SlackLogger>();
        const DeviceInfo device = DeviceInfo::Current();
        _slack->SetupAdditionalData("Device Name", device.name);
        _slack->SetupAdditionalData("Device Model", device.model);
        _slack->SetupAdditionalData("Operating System", device.operatingSystem);
    }
    logSubscription_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) { OnLog(entry); });
}

void App::Start() {
    if (singleton.Get() != this) return;
    // A crash of the last run is told once, as an error, so development
    // builds forward it to the team like any other; release builds drop it.
    if (lastCrashNote_ && BuildSetting::IS_DEV())
        engine::Log::Error("[CrashKit] the last run crashed: " + *lastCrashNote_);
    lastCrashNote_.reset();
    StartCoroutine(Co_Startup());
}

void App::OnDestroy() {
    // The subscribed callback holds this object's pointer, so it must not outlive the object.
    if (logSubscription_) engine::Log::Unsubscribe(logSubscription_);
    logSubscription_ = 0;
    if (singleton.Get() == this) singleton.Reset();
}

void App::OnLog(const engine::LogEntry& entry) {
    if (entry.level != engine::LogLevel::Error) return;
    // This runs on whichever thread logged the error, ahead of the main-thread check, so the
    // function has to accept calls from other threads.
    if (crashLog_) crashLog_(entry.message + entry.stackTrace);
    if (!_slack) return;
    if (std::this_thread::get_id() != mainThread_) {
        // The reporter starts routines, which only the main thread may do.
        std::lock_guard<std::mutex> lock(offThreadMutex_);
        offThreadErrors_.push_back(entry);
        return;
    }
    _slack->SendToRemote(entry.message, entry.stackTrace);
}

void App::Update() {
    std::vector<engine::LogEntry> errors;
    {
        std::lock_guard<std::mutex> lock(offThreadMutex_);
        // Swapping empties the queue under the lock, and the sending happens after its release, so
        // logging threads are not held up by it.
        errors.swap(offThreadErrors_);
    }
    if (!_slack) return;
    for (const auto& e : errors) _slack->SendToRemote(e.message, e.stackTrace);
}

engine::Routine App::Co_Startup() {
    const std::shared_ptr<const AppServices> services = CurrentAppServices();
    engine::DontDestroyOnLoad(gameObject());

    const std::string& adjustKey = BuildSetting::ADJUST_KEY();
    // A key of one character or none counts as not set.
    if (adjustKey.size() > 1 && services->startAttribution) {
        services->startAttribution(
            MakeAttributionConfig(adjustKey, BuildSetting::ADJUST_SECRET(), BuildSetting::IS_DEV()));
    }
    co_await engine::NextFrame{};

    if (!_initFB) {
        _initFB = true;
        if (services->socialInitialized && services->socialInitialized()) {
            if (services->activateApp) services->activateApp();
        } else if (services->initSocial) {
            auto activate = services->activateApp;
            // The callback may come after startup has moved on, so it holds its own copy of the
            // function and nothing of this coroutine.
            services->initSocial([activate] {
                if (activate) activate();
            });
        }
    }
    co_await engine::NextFrame{};

    // Everything below waits until the tables have loaded, however many retries that takes.
    co_await Co_LoadStaticTables();
    if (services->initAudio) services->initAudio();
    co_await engine::NextFrame{};

    if (services->setAdvertiserTracking) services->setAdvertiserTracking(true);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    if (services->initAnalytics) {
        // A first start saves several once-only markers in a row; they share one write.
        engine::Settings::SaveBatch batch;
        services->initAnalytics();
    }
    co_await engine::NextFrame{};

    if (services->initAds) services->initAds();
    co_await engine::NextFrame{};

    // Set before the dependency check, so IsInitialized does not depend on how that check ends.
    _isInitialized = true;
    co_await engine::NextFrame{};

    co_await Co_CheckDependencies();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

// Loads the tables and, while they cannot be loaded, shows the failure with a
// retry button instead of going on with empty tables.
engine::Routine App::Co_LoadStaticTables() {
    struct LoadState {
        bool waiting = true;
        bool success = false;
        bool retry = false;
    };
    while (true) {
        const std::shared_ptr<const AppServices> services = CurrentAppServices();
        // Each attempt has its own state and the callbacks hold it weakly, so a late answer from
        // an earlier attempt finds nothing and changes nothing.
        auto state = std::make_shared<LoadState>();
        std::weak_ptr<LoadState> weak = state;
        auto done = [weak](bool ok) {
            if (auto s = weak.lock()) {
                s->success = ok;
                s->waiting = false;
            }
        };
        const bool found = services->loadStaticTables && services->loadStaticTables(done);
        if (!found) {
            engine::Log::Error("Quillnest.Statics.Parser is null");
            // With no loader started there is no answer to wait for; success stays false, which
            // leads to the error view.
            state->waiting = false;
        }
        LoadState* raw = state.get();
        // The loader may have answered before returning. The raw pointer stays valid through the
        // waits because this coroutine owns the state.
        if (raw->waiting) co_await engine::WaitWhile([raw] { return raw->waiting; });
        if (raw->success) co_return;
        engine::Log::Error("[App.Start] 정적 데이터를 불러오지 못했습니다.");
        errorView_ = StaticDataErrorView::Show([weak] {
            if (auto s = weak.lock()) s->retry = true;
        });
        co_await engine::WaitUntil([raw] { return raw->retry; });
        errorView_.Reset();
    }
}

// Ends when the check answers or the time runs out, without an error in either case, so startup
// continues both ways.
engine::Routine App::Co_CheckDependencies() {
    std::shared_ptr<DependencyCheckState> state =
        StartDependencyCheck(CurrentAppServices()->checkDependencies);
    float timer = DEPENDENCY_CHECK_SECONDS;
    while (state->waiting) {
        timer -= engine::Time::DeltaTime();
        if (timer < 0.f) co_return;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

void App::OnApplicationPause(bool paused) {
    if (paused) {
        _pausedTime = PauseClock()();
        return;
    }
    // A resume with no pause before it has nothing to measure.
    if (!_pausedTime) return;
    const double away = PauseClock()() - *_pausedTime;
    // Cleared before the early return, so one pause is measured once.
    _pausedTime.reset();
    // The limit itself still belongs to the old session: with a limit of, say, 30 seconds, 30
    // would do nothing and 31 would count.
    if (away <= PAUSE_SESSION_SECONDS || !_isInitialized) return;
    const std::shared_ptr<const AppServices> services = CurrentAppServices();
    if (services->socialInitialized && services->socialInitialized() && services->activateApp)
        services->activateApp();
    if (services->enablePauseAd && services->enablePauseAd() && services->showPauseInterstitial)
        services->showPauseInterstitial();
}

}  // namespace Quillnest::Core
