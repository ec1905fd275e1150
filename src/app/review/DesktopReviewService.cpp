/*
 * Plays the store's review flow on timers: requests and launches wait in the service, and Update
 * answers them once their time has run out. DesktopReviewManager only forwards to the shared
 * service. A granted request gives a token, the launch shows the card, and a star or "Later" goes
 * through Chosen to Answer, which ends the launch and calls its handler. A scripted player takes
 * the same path, since Pick clicks the card's own buttons. At most one launch is pending, while
 * requests queue in order.
 */
#include "app/review/DesktopReviewService.h"

#include <string>

#include "app/ads/AdAnalyticsSink.h"
#include "app/ads/AdUiBuilder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillnest::Core {

namespace AdUi = Quillnest::Ads::AdUi;

namespace {

// A thin handle: the requests it makes are held by the service, so a request
// in flight when the engine goes away is simply dropped.
class DesktopReviewManager final : public IReviewManager {
  public:
    void RequestReviewFlow(RequestDone done) override {
        DesktopReviewService::Shared().Request(std::move(done));
    }
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override {
        DesktopReviewService::Shared().Launch(info, std::move(done));
    }
};

// Kept outside the service, so the scripted choice can be set before a service exists and still
// holds when a new one is made.
struct Shared_ {
    engine::Ref<DesktopReviewService> service;
    bool scripted = true;
};

Shared_& State() {
    static Shared_ s;
    return s;
}

}  // namespace

DesktopReviewService& DesktopReviewService::Shared() {
    // An empty Ref means there is no service to reuse; the new one made below reads the settings
    // afresh.
    if (DesktopReviewService* s = State().service.Get()) return *s;
    engine::GameObject* go = engine::GameObject::Create("DesktopReviewService");
    engine::DontDestroyOnLoad(go);
    DesktopReviewService* service = go->AddComponent<DesktopReviewService>();
    service->script = ScriptFromSettings();
    State().service = service;
    return *service;
}

std::shared_ptr<IReviewManager> DesktopReviewService::CreateManager() {
    return std::make_shared<DesktopReviewManager>();
}

void DesktopReviewService::SetScriptedPlayer(bool scripted) {
    // Read by ScriptFromSettings, so it must be set before Shared makes the service; one that
    // already exists keeps its script.
    State().scripted = scripted;
}

DesktopReviewScript DesktopReviewService::ScriptFromSettings() {
    DesktopReviewScript s;
    s.scriptedPlayer = State().scripted;
    // Each failing mode changes one result and leaves the other at NoError: launch_error still
    // grants the request.
    const std::string mode = engine::Settings::GetString(MODE_KEY, "ok");
    if (mode == "request_error") {
        s.requestResult = ReviewErrorCode::ErrorRequestingFlow;
    } else if (mode == "store_not_found") {
        s.requestResult = ReviewErrorCode::StoreNotFound;
    } else if (mode == "launch_error") {
        s.launchResult = ReviewErrorCode::ErrorLaunchingFlow;
    } else if (mode != "ok") {
        engine::Log::Warning("[DesktopReviewService] setting " + std::string(MODE_KEY) + " = \"" + mode +
                             "\" is not one of ok, request_error, launch_error, store_not_found; using ok");
    }
    const int rating = engine::Settings::GetInt(RATING_KEY, 5);
    if (rating < 0 || rating > 5) {
        engine::Log::Warning("[DesktopReviewService] setting " + std::string(RATING_KEY) + " = " +
                             std::to_string(rating) + " is not 0 to 5; using 5");
    } else {
        s.rating = rating;
    }
    return s;
}

void DesktopReviewService::Request(IReviewManager::RequestDone done) {
    _requests.push_back({script.requestSeconds, std::move(done)});
}

void DesktopReviewService::Launch(const ReviewInfo& /*info*/, IReviewManager::LaunchDone done) {
    if (_launch) {
        // One prompt at a time, as the store does: the earlier one ends unanswered by the player.
        engine::Log::Warning("[DesktopReviewService] a second review flow replaces the one on screen");
        Answer(ReviewErrorCode::ErrorLaunchingFlow);
    }
    // Only a launch that will succeed shows the card and waits pickSeconds (1.0 by default); a
    // failing one answers after requestSeconds (0.3) with no card.
    const bool card = script.launchResult == ReviewErrorCode::NoError;
    _launch = PendingLaunch{card ? script.pickSeconds : script.requestSeconds, card, std::move(done)};
    if (card) ShowCard(true);
}

void DesktopReviewService::Update() {
    const double dt = engine::Time::UnscaledDeltaTime();
    // Answer the requests whose time has come; answers may start launches.
    for (auto& r : _requests) r.left -= dt;
    // Only the front is checked, so answers keep the order of the requests: a shorter wait behind
    // a longer one is held up by it.
    while (!_requests.empty() && _requests.front().left <= 0) {
        // Taken off the queue before the call, because the handler may add requests and change the
        // deque.
        IReviewManager::RequestDone done = std::move(_requests.front().done);
        _requests.pop_front();
        const ReviewErrorCode code = script.requestResult;
        if (done) {
            if (code == ReviewErrorCode::NoError)
                done(code, ReviewInfo{_nextToken++});
            else
                done(code, std::nullopt);
        }
    }
    // A launch started by an answer above already has this frame's time taken off below, if it
    // runs on the timer.
    if (!_launch) return;
    if (!_launch->card) {
        _launch->left -= dt;
        if (_launch->left <= 0) Answer(script.launchResult);
        return;
    }
    if (!script.scriptedPlayer) return;  // the player chooses
    _launch->left -= dt;
    if (_launch->left <= 0) Pick(script.rating);
}

void DesktopReviewService::Answer(ReviewErrorCode code) {
    if (!_launch) return;
    // The launch is cleared and the card hidden before the handler runs, so a handler that
    // launches again finds none pending and its new card stays up.
    IReviewManager::LaunchDone done = std::move(_launch->done);
    _launch.reset();
    ShowCard(false);
    if (done) done(code);
}

void DesktopReviewService::Chosen(int stars) {
    // Without a pending card launch a press does nothing, so one prompt is rated at most once.
    if (!_launch || !_launch->card) return;
    Quillnest::Ads::AdAnalytics::Sink().ReviewRated(stars);
    engine::Log::Info(stars > 0 ? "[DesktopReviewService] rated " + std::to_string(stars) + " stars"
                                : std::string("[DesktopReviewService] later"));
    // "Later" also ends in NoError: the launch reports that the flow ran, not what was chosen.
    Answer(ReviewErrorCode::NoError);
}

bool DesktopReviewService::IsCardOpen() const {
    engine::GameObject* card = _card.Get();
    return card && card->activeSelf();
}

bool DesktopReviewService::Pick(int stars) {
    engine::GameObject* card = _card.Get();
    if (!IsCardOpen() || stars < 0 || stars > 5) return false;
    // These names must match the ones BuildCard gives the buttons: 3 looks for "Star3", 0 for
    // "Later".
    const std::string name = stars == 0 ? "Later" : "Star" + std::to_string(stars);
    for (engine::Button* b : card->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == name) return b->Click();
    return false;
}

void DesktopReviewService::BuildCard() {
    using AdUi::Hex;
    engine::GameObject* root = AdUi::MakeCanvas("ReviewCard", SORTING_ORDER);
    _card = root;
    AdUi::MakeImage(root, "Backdrop", {0, 0}, {1, 1}, engine::Color(0.f, 0.f, 0.f, 0.55f));
    engine::RectTransform* panelRect = AdUi::MakeRect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f});
    panelRect->sizeDelta = {900, 620};
    engine::GameObject* panel = panelRect->gameObject();
    panel->AddComponent<engine::Image>()->color = engine::Color::White();
    AdUi::MakeText(panel, "Title", {0.05f, 0.74f}, {0.95f, 0.94f}, "<b>Enjoying Kestrun?</b>", 64,
                   Hex("1F2433"));
    AdUi::MakeText(panel, "Hint", {0.05f, 0.6f}, {0.95f, 0.74f}, "Tap a star to rate it on the store.", 42,
                   Hex("5B6170"));
    for (int i = 1; i <= 5; ++i) {
        // Each star is 0.16 wide with a gap of 0.015: the first spans 0.07 to 0.23 and the fifth
        // 0.77 to 0.93, leaving equal margins.
        const float x0 = 0.07f + (i - 1) * 0.175f;
        engine::Image* star = AdUi::MakeImage(panel, "Star" + std::to_string(i), {x0, 0.3f},
                                              {x0 + 0.16f, 0.58f}, Hex("F1F3F7"));
        AdUi::MakeText(star->gameObject(), "Glyph", {0, 0}, {1, 1}, "\u2605", 110, Hex("FFB400"));
        star->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe([this, i] { Chosen(i); });
    }
    engine::Image* later = AdUi::MakeImage(panel, "Later", {0.3f, 0.06f}, {0.7f, 0.22f}, Hex("E4E7EE"));
    AdUi::MakeText(later->gameObject(), "Label", {0, 0}, {1, 1}, "Later", 48, Hex("1F2433"));
    later->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe([this] { Chosen(0); });
}

void DesktopReviewService::ShowCard(bool show) {
    // Hiding keeps the card for the next launch; it is built again only if the object is gone.
    if (show && !_card) BuildCard();
    if (engine::GameObject* card = _card.Get()) card->SetActive(show);
}

}  // namespace Quillnest::Core

ENGINE_REGISTER_TYPE(Quillnest::Core::DesktopReviewService, "Quillnest::Core::DesktopReviewService") {}
