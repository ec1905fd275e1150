/*
 * Holds the run's choice of ad mode and viewer in one static state and builds a DesktopAdConfig
 * from it on request. A service keeps the copy it was given, so later changes here reach only
 * configurations made afterwards.
 */
#include "app/ads/DesktopAdSettings.h"

#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace Quillnest::Ads {

namespace {

struct State {
    std::optional<AdServiceMode> override;
    bool scripted = true;
    std::string reportedBadValue;
};

State& Shared() {
    static State s;
    return s;
}

constexpr std::pair<AdServiceMode, std::string_view> kNames[] = {
    {AdServiceMode::fill, "fill"}, {AdServiceMode::nofill, "nofill"}, {AdServiceMode::fail, "fail"},
    {AdServiceMode::skip, "skip"}, {AdServiceMode::slow, "slow"},
};

}  // namespace

// The match is exact and case-sensitive: "slow" is found, "Slow" gives nullopt.
std::optional<AdServiceMode> ParseAdServiceMode(std::string_view text) {
    for (const auto& [mode, name] : kNames)
        if (name == text) return mode;
    return std::nullopt;
}

std::string_view AdServiceModeName(AdServiceMode mode) {
    for (const auto& [m, name] : kNames)
        if (m == mode) return name;
    return "fill";
}

namespace DesktopAdSettings {

void OverrideMode(std::optional<AdServiceMode> mode) {
    Shared().override = mode;
}

void SetScriptedViewer(bool scripted) {
    Shared().scripted = scripted;
}

DesktopAdConfig Current() {
    DesktopAdConfig config;
    config.scriptedViewer = Shared().scripted;
    // An override wins outright, and the setting is not even read.
    if (Shared().override) {
        config.mode = *Shared().override;
        return config;
    }
    const std::string value = engine::Settings::GetString(MODE_KEY, "fill");
    if (auto mode = ParseAdServiceMode(value)) {
        config.mode = *mode;
    } else if (Shared().reportedBadValue != value) {
        // Only the last bad value is remembered: the same one stays quiet on later calls, while a
        // different one is logged again. The mode keeps its default, fill.
        Shared().reportedBadValue = value;
        engine::Log::Warning(std::string("[DesktopAdService] setting ") + MODE_KEY + " = \"" + value +
                             "\" is not one of fill, nofill, fail, skip, slow; using fill");
    }
    return config;
}

}  // namespace DesktopAdSettings

}  // namespace Quillnest::Ads
