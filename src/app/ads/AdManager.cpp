/*
 * Passes the static ad calls on to the back end owned by a single AdManager component. Init
 * creates that component and must come first: without a back end, or with ads switched off, a show
 * request is answered at once with a failure. Switches and pacing live in process-wide statics, so
 * they can be set before Init and do not depend on the component's life. Update pumps the waits
 * that were handed to the back end, so those advance only while the component is being updated.
 */
#include "app/ads/AdManager.h"

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/DesktopAdService.h"
#include "app/ads/MediationAdapter.h"
#include "data/profile/BannerAdRequest.h"
#include "data/profile/User.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"

namespace Quillnest::Ads {

engine::Ref<AdManager> AdManager::singleton;

namespace {

struct Switches {
    bool enable = true;
    bool enablePauseAd = false;
    bool isDev = false;
    AdManager::AdapterFactory factory;
};

Switches& State() {
    static Switches s;
    return s;
}

AdPacing& PacingState() {
    static AdPacing pacing;
    return pacing;
}

}  // namespace

void AdManager::Init() {
    // A repeated Init changes nothing while the manager lives, so the factory and the development
    // flag have to be set before the first one.
    if (singleton) return;
    engine::GameObject* go = engine::GameObject::Create("AdManager");
    AdManager* manager = go->AddComponent<AdManager>();
    singleton = manager;
    if (State().factory) {
        // A factory may return null; the manager then exists without a back end, and show requests
        // are answered as failures.
        manager->_adapter = State().factory(manager->_waits);
    } else {
        manager->_adapter = std::make_unique<Adapter::MediationAdapter>(
            std::make_unique<DesktopAdService>(manager->_waits, DesktopAdSettings::Current()),
            manager->_waits, State().isDev);
        engine::Log::Debug(std::string(Adapter::MediationAdapter::TAG) + "MediationAdapter");
    }
    if (manager->_adapter) manager->_adapter->Init();
    engine::DontDestroyOnLoad(go);
    // These hooks capture nothing and call the static functions, so they hold no pointer to this
    // manager and look up the switch and the back end at each call. Any position other than TOP is
    // taken as the bottom.
    Kestrun::BannerAdRequest::Install({
        [](int position) {
            LoadBanner(position == Kestrun::BannerAdRequest::TOP ? BannerPosiiton::TOP
                                                                 : BannerPosiiton::BOTTOM);
        },
        [] { ShowBanner(); },
    });
}

void AdManager::SetAdapterFactory(AdapterFactory factory) {
    State().factory = std::move(factory);
}
void AdManager::SetDevBuild(bool isDev) {
    State().isDev = isDev;
}

bool AdManager::Enable() {
    return State().enable;
}
void AdManager::SetEnable(bool enable) {
    State().enable = enable;
}
bool AdManager::EnablePauseAd() {
    return State().enablePauseAd;
}
void AdManager::SetEnablePauseAd(bool enable) {
    State().enablePauseAd = enable;
}

AdPacing& AdManager::Pacing() {
    return PacingState();
}

void AdManager::ResetForTests() {
    State() = Switches{};
    PacingState().Reset();
    singleton.Reset();
    Kestrun::BannerAdRequest::Install({});
}

// Folds "no manager" and "no back end" into one null, so callers need a single check.
Adapter::IAdapter* AdManager::Installed() {
    AdManager* manager = singleton.Get();
    return manager ? manager->_adapter.get() : nullptr;
}

bool AdManager::IsRewardedAdReady() {
    Adapter::IAdapter* adapter = Installed();
    if (!adapter || !Enable()) return false;
    return adapter->IsRewardedVideoReady();
}

void AdManager::ShowRewardedVideo(Adapter::RewardedCallback callback, const std::string& placement,
                                  bool waitUntilLoaded, float timeOut) {
    Adapter::IAdapter* adapter = Installed();
    if (adapter && Enable()) {
        adapter->ShowRewardedVideo(std::move(callback), placement, waitUntilLoaded, timeOut);
        return;
    }
    // Reached only when the callback was not moved into the back end above; the early return there
    // keeps a request from being answered twice.
    if (callback) callback(Code::FAIL);
}

void AdManager::LoadInterstitial() {
    if (Adapter::IAdapter* adapter = Installed()) adapter->LoadInterstitial();
}

void AdManager::HideInterstitial() {
    if (Adapter::IAdapter* adapter = Installed()) adapter->HideInterstitial();
}

bool AdManager::IsInterstitialReady() {
    Adapter::IAdapter* adapter = Installed();
    return adapter && adapter->IsInterstitialReady();
}

void AdManager::ShowInterstitial(Adapter::InterstitialCallback callback,
                                 const std::string& interstitialPlacement, bool waitUntilLoaded,
                                 float /*timeOut*/) {
    Adapter::IAdapter* adapter = Installed();
    if (adapter && Enable()) {
        adapter->ShowInterstitial(std::move(callback), interstitialPlacement, waitUntilLoaded,
                                  INTERSTITIAL_TIME_OUT);
        return;
    }
    if (callback) callback(false);
}

void AdManager::CancelInterstitial() {
    if (AdManager* manager = singleton.Get()) manager->Cancel_Interstitial();
}

void AdManager::Cancel_Interstitial() {
    if (_adapter) _adapter->CancelInterstitial();
}

void AdManager::LoadBanner(BannerPosiiton position) {
    if (!Enable()) return;
    if (Adapter::IAdapter* adapter = Installed()) adapter->LoadBanner(position);
}

void AdManager::ShowBanner() {
    if (!Enable()) return;
    if (Adapter::IAdapter* adapter = Installed()) adapter->ShowBanner();
}

void AdManager::HideBanner() {
    // Enable is not consulted here, unlike in LoadBanner and ShowBanner, so a banner already on
    // screen can still be taken down after ads are switched off.
    if (Adapter::IAdapter* adapter = Installed()) adapter->HideBanner();
}

bool AdManager::CheckInterstitial(int32_t stage) {
    return PacingState().CheckInterstitial(stage);
}

void AdManager::ShowInterstitialByCondition(std::function<void()> callback, std::string placement) {
    if (Enable()) {
        if (placement.empty()) placement = DEFAULT_PLACEMENT;
        // This check also moves the pacing window and its counter, so it is made only when a
        // request follows directly on a yes. The request counts even if the ad then fails to show.
        if (CheckInterstitial(Quillnest::Core::User::Stage())) {
            AdAnalytics::Sink().AdInterstitial(AdAction::start, placement);
            // The placement is captured by copy because the answer may come after this function
            // has returned. The start event is sent before the request, so it precedes the shown
            // or dismissed event.
            ShowInterstitial(
                [placement](bool shown) {
                    AdAnalytics::Sink().AdInterstitial(shown ? AdAction::shown : AdAction::dismissed,
                                                       placement);
                },
                placement, true, INTERSTITIAL_TIME_OUT);
        }
    }
    if (callback) callback();
}

void AdManager::Awake() {
    // A second manager removes its own object. An empty singleton is let through, since Init
    // stores the reference only after the component has been added.
    if (singleton && singleton.Get() != this) engine::Destroy(gameObject());
}

void AdManager::Update() {
    _waits.Pump();
}

void AdManager::OnApplicationPause(bool paused) {
    if (_adapter) _adapter->OnApplicationPause(paused);
}

void AdManager::OnDestroy() {
    // Only the registered manager withdraws the banner hooks; a duplicate removed by Awake must
    // leave those of the real one in place.
    if (singleton.Get() == this) Kestrun::BannerAdRequest::Install({});
}

}  // namespace Quillnest::Ads

ENGINE_REGISTER_TYPE(Quillnest::Ads::AdManager, "Quillnest::Ads::AdManager") {}
