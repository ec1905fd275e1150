/*
 * Fills the application's service slots with the real kits and keeps the set of services currently
 * in use. Real() stores small callables, so no service starts until its slot is called.
 * CurrentAppServices() builds the real set when none is installed, and SetAppServices() replaces
 * it through the same process-wide pointer. Loading the tables needs a parser found by type name,
 * and its outcome comes back through a callback.
 */
#include "app/core/AppServices.h"

#include "app/ads/AdManager.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/audio/AudioManager.h"
#include "app/core/BuildSetting.h"
#include "app/core/CrashKit.h"
#include "data/profile/User.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/Parser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/Upgrade.h"
#include "engine/DataPaths.h"
#include "engine/Log.h"

namespace Quillnest::Core {

namespace {

template <class T>
std::string Count(const char* name) {
    return std::string(name) + " " + std::to_string(Quillnest::Statics::DataBase::GetCount<T>());
}

// One line with the row count of every table, so a run's log shows what loaded.
void LogTableCounts() {
    namespace S = Quillnest::Statics;
    engine::Log::Info("[App] tables loaded: " + Count<S::ShopItem>("ShopItem") + ", " +
                      Count<S::Upgrade>("Upgrade") + ", " + Count<S::CharacterColor>("CharacterColor") +
                      ", " + Count<S::CharacterSkin>("CharacterSkin") + ", " +
                      Count<S::CharacterWeapon>("CharacterWeapon") + ", " +
                      Count<S::ShopCostGroup>("ShopCostGroup") + ", " +
                      Count<S::RemoteConfig>("RemoteConfig") + ", " + Count<S::Locale>("Locale") + " rows");
}

// The two answers differ: false means that no parser could be created and `done` will not be
// called, while true means only that the load was handed on, with its success or failure left to
// `done`.
bool LoadTables(std::function<void(bool)> done) {
    namespace S = Quillnest::Statics;
    std::shared_ptr<S::IParser> parser(S::CreateParser("Quillnest.Statics.Parser"));
    if (!parser) return false;
    S::Helper::Init(parser)->Load([done = std::move(done)](bool ok) {
        if (ok) {
            // The tables are marked ready before `done` runs, so whatever waits on it can already
            // use them. A failed load skips the mark and still reports.
            S::DataBase::SetInitialized();
            LogTableCounts();
        }
        if (done) done(ok);
    });
    return true;
}

// Holds null until a set is installed or first asked for. Staying out of static destruction keeps
// it reachable for code that runs while the process exits.
std::shared_ptr<const AppServices>& Installed() {
    static auto* installed = new std::shared_ptr<const AppServices>();  // process-wide; never freed
    return *installed;
}

}  // namespace

AppServices AppServices::Real() {
    AppServices s;
    s.loadProfile = [] { User::Init(); };
    s.startCrashKit = [] {
        const auto folder = engine::DataPaths::Persistent();
        // The old note is taken before the handlers are hooked, because a crash after Install()
        // would write its own note over the same file.
        std::optional<std::string> note = CrashKit::TakeLastNote(folder);
        CrashKit::Install(folder);
        return note;
    };
    s.crashLog = [](const std::string& text) { CrashKit::Log(text); };
    s.startAttribution = [](const AttributionConfig& c) { AnalyticsKits::Attribution().Start(c); };
    s.socialInitialized = [] { return AnalyticsKits::Social().IsInitialized(); };
    s.initSocial = [](std::function<void()> done) { AnalyticsKits::Social().Init(std::move(done)); };
    s.activateApp = [] { AnalyticsKits::Social().ActivateApp(); };
    s.setAdvertiserTracking = [](bool on) { AnalyticsKits::Social().SetAdvertiserTrackingEnabled(on); };
    s.loadStaticTables = &LoadTables;
    s.initAudio = [] { Audio::AudioManager::Init(64, 64, 32); };
    s.initAnalytics = [] {
        // The build info is read, changed and put back, so its other fields survive; this comes
        // before Init() so that analytics starts with the right flag.
        Analytics::BuildInfo info = Analytics::GetBuildInfo();
        info.isDev = BuildTools::BuildSetting::IS_DEV();
        Analytics::SetBuildInfo(info);
        Analytics::Init();
    };
    s.initAds = [] {
        Ads::AdManager::SetDevBuild(BuildTools::BuildSetting::IS_DEV());
        Ads::AdManager::Init();
    };
    s.checkDependencies = &CheckDesktopDependencies;
    s.enablePauseAd = [] { return Ads::AdManager::EnablePauseAd(); };
    s.showPauseInterstitial = [] { Ads::AdManager::ShowInterstitialByCondition(nullptr, ""); };
    return s;
}

void SetAppServices(std::shared_ptr<const AppServices> services) {
    // Null is stored as it stands; the real services return at the next CurrentAppServices() call.
    Installed() = std::move(services);
}

std::shared_ptr<const AppServices> CurrentAppServices() {
    auto& installed = Installed();
    if (!installed) installed = std::make_shared<const AppServices>(AppServices::Real());
    return installed;
}

}  // namespace Quillnest::Core
