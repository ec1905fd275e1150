// The command line of the `kestrun` program, parsed into plain options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/locale/SystemLanguage.h"

namespace Kestrun {

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool showHelp = false;
    bool showVersion = false;
    bool noAnalytics = false;   // keep this run's analytics out of the data folder
    bool checkStages = false;   // check that every stage can be played through, then stop
    std::optional<int> frames;  // stop after this many frames
    std::optional<int> stages;  // autoplay: stop after this many stages
    std::optional<uint32_t> seed;
    std::string dataDir;        // persistent data folder override
    std::string assetsDir;      // asset folder override
    std::string scene;          // open this scene instead of the first of the build
    std::string screenshot;     // write a PNG of the last frame
    std::string lang;           // language code (see LanguageForCode)
    std::string report;         // autoplay: the stage report file
    std::string screenshotDir;  // autoplay in the window: one PNG per stage end in this folder
    std::string ads;            // desktop ad service mode: fill, nofill, fail, skip or slow
    // The window's drawable size in pixels; unset keeps the portrait phone window.
    std::optional<int> windowWidth, windowHeight;
};

struct LaunchParse {
    LaunchOptions options;
    std::string error;  // empty when the line was understood
};

// The language a --lang code names ("en", "ko", "zh-hans"...; any case), or nothing.
std::optional<Quillnest::Statics::SystemLanguage> LanguageForCode(std::string_view code);

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage();

}  // namespace Kestrun
