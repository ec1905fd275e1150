// The application object: one per process, in the first scene. At creation it
// loads the profile and sets up logging; its start-up routine then starts the
// outside services, the static tables, audio, analytics and ads one frame
// apart, and reports the application initialised. It also hosts routines that
// must outlive scene loads, the chosen language and the error forwarding.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "data/locale/SystemLanguage.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Quillnest::Core {

class SlackLogger;
class StaticDataErrorView;

class App : public engine::Component {
  public:
    static constexpr int DEFAULT_LAN = 10;  // English
    // Resuming after a longer pause counts as a new session.
    static constexpr double PAUSE_SESSION_SECONDS = 5.0;
    static constexpr float DEPENDENCY_CHECK_SECONDS = 15.f;
    static constexpr int TARGET_FRAME_RATE = 60;

    static engine::Ref<App> singleton;

    // An instance is registered and its start-up reached the end of its service steps.
    static bool IsInitialized();
    static Statics::SystemLanguage Language();
    static void SetLanguage(Statics::SystemLanguage language);
    // A routine on the registered instance, so it keeps running across scene
    // loads; an empty handle (and a log line) when no instance is registered.
    static engine::RoutineHandle Coroutine(engine::Routine routine);
    static void CancelCoroutine(engine::RoutineHandle handle);
    static void RegistDontDestroy();

    // Seconds of a clock that only goes forward (a changed wall clock cannot
    // fake or hide a long pause); tests put their own in.
    static void SetPauseClock(std::function<double()> clock);
    // Forgets that the social kit was started in this process (tests).
    static void ResetProcessStateForTests() { _initFB = false; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    SlackLogger* slack() const { return _slack.get(); }
    // The message shown while the static tables could not be loaded (null otherwise).
    StaticDataErrorView* staticDataError() const { return errorView_.Get(); }

  private:
    engine::Routine Co_Startup();
    engine::Routine Co_LoadStaticTables();
    engine::Routine Co_CheckDependencies();
    void OnLog(const engine::LogEntry& entry);

    bool _isInitialized = false;
    std::unique_ptr<SlackLogger> _slack;
    std::optional<double> _pausedTime;
    engine::Ref<StaticDataErrorView> errorView_;
    int logSubscription_ = 0;
    std::function<void(const std::string&)> crashLog_;
    std::optional<std::string> lastCrashNote_;
    // Errors logged on other threads wait here for the main thread's next frame.
    std::thread::id mainThread_;
    std::mutex offThreadMutex_;
    std::vector<engine::LogEntry> offThreadErrors_;
    static inline bool _initFB = false;
};

// A component type without fields or behaviour.
class Menu : public engine::Component {};

}  // namespace Quillnest::Core
