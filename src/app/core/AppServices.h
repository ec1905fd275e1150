// What the application object starts, one call per service. The program uses
// the real services; tests put recorders in their place to see the order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/analytics/AttributionSink.h"
#include "app/core/DependencyCheck.h"

namespace Quillnest::Statics {
class IParser;
}

namespace Quillnest::Core {

struct AppServices {
    std::function<void()> loadProfile;
    // Hooks the crash kit at creation and answers the note a crashed last run left.
    std::function<std::optional<std::string>()> startCrashKit;
    // Every error the application logs, kept for the crash kit's note (any thread).
    std::function<void(const std::string&)> crashLog;
    std::function<void(const AttributionConfig&)> startAttribution;
    std::function<bool()> socialInitialized;
    std::function<void(std::function<void()> onInitComplete)> initSocial;
    std::function<void()> activateApp;
    std::function<void(bool)> setAdvertiserTracking;
    // Loads the static tables; `done(success)` runs once, possibly later.
    // False when no parser of the type "Quillnest.Statics.Parser" exists.
    std::function<bool(std::function<void(bool success)> done)> loadStaticTables;
    std::function<void()> initAudio;
    std::function<void()> initAnalytics;
    std::function<void()> initAds;
    DependencyChecker checkDependencies;
    std::function<bool()> enablePauseAd;
    std::function<void()> showPauseInterstitial;

    // The game's own services.
    static AppServices Real();
};

// The services App uses from now on (tests); an empty value restores the real ones.
// Holders keep the services they were handed even if others are installed meanwhile.
void SetAppServices(std::shared_ptr<const AppServices> services);
std::shared_ptr<const AppServices> CurrentAppServices();

}  // namespace Quillnest::Core
