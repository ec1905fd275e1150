#include "app/core/AppServices.h"

#include "app/ads/AdManager.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/audio/AudioManager.h"
#include "app/core/BuildSetting.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"

namespace Quillnest::Core {

namespace {

bool LoadTables(std::function<void(bool)> done) {
    namespace S = Quillnest::Statics;
    std::shared_ptr<S::IParser> parser(S::CreateParser("Quillnest.Statics.Parser"));
    if (!parser) return false;
    S::Helper::Init(parser)->Load([done = std::move(done)](bool ok) {
        if (ok) S::DataBase::SetInitialized();
        if (done) done(ok);
    });
    return true;
}

std::shared_ptr<const AppServices>& Installed() {
    static auto* installed = new std::shared_ptr<const AppServices>();  // process-wide; never freed
    return *installed;
}

}  // namespace

AppServices AppServices::Real() {
    AppServices s;
    s.loadProfile = [] { User::Init(); };
    s.startAttribution = [](const AttributionConfig& c) { AnalyticsKits::Attribution().Start(c); };
    s.socialInitialized = [] { return AnalyticsKits::Social().IsInitialized(); };
    s.initSocial = [](std::function<void()> done) { AnalyticsKits::Social().Init(std::move(done)); };
    s.activateApp = [] { AnalyticsKits::Social().ActivateApp(); };
    s.setAdvertiserTracking = [](bool on) { AnalyticsKits::Social().SetAdvertiserTrackingEnabled(on); };
    s.loadStaticTables = &LoadTables;
    s.initAudio = [] { Audio::AudioManager::Init(64, 64, 32); };
    s.initAnalytics = [] {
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
    Installed() = std::move(services);
}

const AppServices& CurrentAppServices() {
    auto& installed = Installed();
    if (!installed) installed = std::make_shared<const AppServices>(AppServices::Real());
    return *installed;
}

}  // namespace Quillnest::Core
