/*
 * Starts the analytics, decides the install's cohort and supplies the steps that event operations
 * share: adding registered parameters, holding app events back until the social kit is up, and
 * sending attribution tokens. Extra and user parameters wait in one process-wide State until
 * AppendExtra copies them onto an event. Once-only markers go to the engine settings instead. Init
 * reads the build info at once, so a later SetBuildInfo changes neither the build number sent nor
 * the cohort.
 */
#include "app/analytics/Analytics.h"

#include <chrono>
#include <utility>

#include "app/analytics/AdjustEvents.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsState.h"
#include "engine/Settings.h"

namespace Quillnest::Core {
namespace {

using AnalyticsNames::Name;

constexpr const char* COHORT_KEY = "C_V";

Analytics::BuildInfo& Build() {
    static Analytics::BuildInfo info{KESTRUN_VERSION, KESTRUN_VERSION, false};
    return info;
}

template <class V>
void Upsert(std::vector<std::pair<std::string, V>>& list, std::string_view key, V value) {
    // A known key keeps its place and only its value changes, so parameters go out in the order
    // their keys were first added.
    for (auto& [k, v] : list)
        if (k == key) {
            v = std::move(value);
            return;
        }
    list.emplace_back(std::string(key), std::move(value));
}

}  // namespace

Analytics::State& Analytics::state() {
    static auto* s = new State();  // process-wide; used while statics are torn down
    return *s;
}

void Analytics::SetBuildInfo(BuildInfo info) {
    Build() = std::move(info);
}

const Analytics::BuildInfo& Analytics::GetBuildInfo() {
    return Build();
}

void Analytics::Init() {
    GameAnalyticsSink& game = AnalyticsKits::Game();
    game.SetBuild(Build().build);
    game.Initialize();
    game.SubscribeImpressions();

    // Has to follow Initialize, because the first-open step sends a design event to the same kit.
    EVENT_FirstOpen();

    // The version this install was first seen on stays saved, so an updated
    // install is "OLD" on every later start too.
    const std::string& current = Build().version;
    // The default is the current version, so a missing key counts as a match. First run on 1.0:
    // nothing saved, "NEW", 1.0 is stored. After an update to 1.1: 1.0 differs, "OLD", and the
    // early return leaves 1.0 stored.
    if (engine::Settings::GetString(COHORT_KEY, current) != current) {
        game.SetCustomDimension01("OLD");
        return;
    }
    game.SetCustomDimension01("NEW");
    engine::Settings::SetString(COHORT_KEY, current);
    engine::Settings::Save();
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
    if (AnalyticsKits::Social().IsInitialized()) AnalyticsKits::App().SetUserProperty(key, value);
    // Stored even when the kit call above was skipped, so later events still carry the property.
    Upsert(state().userPropertyParam, key, std::string(value));
}

void Analytics::RegistParamAction(std::string_view key, ParamAction action) {
    Upsert(state().additionalParam, key, std::move(action));
}

bool Analytics::IsSendedEvent(std::string_view eventName) {
    return engine::Settings::GetInt(eventName, 0) == 1;
}

void Analytics::SetSendedEvent(std::string_view eventName) {
    engine::Settings::SetInt(eventName, 1);
    // Saved at once: a crash before the next save must not send it twice.
    engine::Settings::Save();
}

void Analytics::LogFirebase(std::string_view eventName) {
    AnalyticsKits::App().LogEvent(eventName, {});
}

void Analytics::LogFirebase(std::string_view eventName, FB_PARAM param, std::string_view value) {
    // Checked before AppendExtra, so no callback runs for an event that will not be sent.
    if (!AnalyticsKits::Social().IsInitialized()) return;
    AnalyticsParams params{{Name(param), std::string(value)}};
    AppendExtra(params);
    AnalyticsKits::App().LogEvent(eventName, params);
}

void Analytics::AppendExtra(AnalyticsParams& params) {
    // Callbacks run anew for each event. An action must not register another one, since Upsert may
    // grow the list being walked here.
    for (const auto& [key, action] : state().additionalParam) {
        if (!action) continue;  // no callback, no value: left out
        if (auto value = action()) params.push_back({key, std::move(*value)});
    }
    AppendUser(params);
}

void Analytics::AppendUser(AnalyticsParams& params) {
    for (const auto& [key, value] : state().userPropertyParam) params.push_back({key, value});
}

void Analytics::SendApp(FB_EVENT event, const AnalyticsParams& params, bool always) {
    if (!always && !AnalyticsKits::Social().IsInitialized()) return;
    AnalyticsKits::App().LogEvent(Name(event), params);
}

void Analytics::SendToken(const std::string& token) {
    if (!token.empty()) AnalyticsKits::Attribution().TrackEvent(token);
}

void Analytics::SendTokenOncePerInstall(const std::string& token) {
    // The token doubles as its settings key. It is marked after tracking, so a crash in between
    // repeats the event rather than losing it.
    if (token.empty() || IsSendedEvent(token)) return;
    AnalyticsKits::Attribution().TrackEvent(token);
    SetSendedEvent(token);
}

double Analytics::SecondsSincePlayStart() {
    const auto elapsed = AnalyticsClock::Now() - state().playStartTime;
    return std::chrono::duration<double>(elapsed).count();
}

int32_t Analytics::getLatestAdError(int32_t errorCode) {
    switch (errorCode) {
        case 508:
        case 510:
            return static_cast<int32_t>(GAAdError::InternalError);
        case 509:
            return static_cast<int32_t>(GAAdError::NoFill);
        case 520:
            return static_cast<int32_t>(GAAdError::Offline);
        case 524:
        case 526:
            return static_cast<int32_t>(GAAdError::UnableToPrecache);
        case 1022:
        case 1023:
        case 1036:
        case 1037:
            return static_cast<int32_t>(GAAdError::InvalidRequest);
        // Also takes 0, the value after a reset, and -1 from a timed-out wait.
        default:
            return static_cast<int32_t>(GAAdError::Unknown);
    }
}

void Analytics::ResetProcessState() {
    state() = State();
    // The error codes are static members outside State, so the assignment above does not clear
    // them.
    latestRewardedVideoError = 0;
    latestInterstitialError = 0;
    AdjustEvents::Unload();
}

}  // namespace Quillnest::Core
