// How the desktop ad service behaves in this run: its mode, taken from the
// command line (--ads MODE), else from the engine setting "ads_mode", else
// `fill`; and whether a script plays the viewer (headless runs, the autoplay
// bot) or the player does (a window).
#pragma once

#include <optional>
#include <string_view>

namespace Quillnest::Ads {

enum class AdServiceMode { fill, nofill, fail, skip, slow };

std::optional<AdServiceMode> ParseAdServiceMode(std::string_view text);
std::string_view AdServiceModeName(AdServiceMode mode);

struct DesktopAdConfig {
    AdServiceMode mode = AdServiceMode::fill;
    bool scriptedViewer = true;

    // Real seconds.
    double startLatency = 0.2;
    double loadLatency = 0.5;
    double slowLoadLatency = 8.0;  // longer than the five-second waits of the game
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 6.0;
    double closeAfterSeconds = 3.0;     // the close button appears this long into an ad
    double viewerLingerSeconds = 0.25;  // a scripted viewer closes this long after the countdown
};

namespace DesktopAdSettings {

inline constexpr const char* MODE_KEY = "ads_mode";

// The command line's choice; none falls back to the setting.
void OverrideMode(std::optional<AdServiceMode> mode);
void SetScriptedViewer(bool scripted);
// The configuration for a service made now. An unreadable setting is logged
// once and read as `fill`.
DesktopAdConfig Current();

}  // namespace DesktopAdSettings

}  // namespace Quillnest::Ads
