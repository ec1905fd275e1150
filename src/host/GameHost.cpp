#include "host/GameHost.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "app/ads/AdAnalyticsForwarder.h"
#include "app/ads/DesktopAdSettings.h"
#include "app/analytics/AnalyticsSwitch.h"
#include "app/core/Loader.h"
#include "app/review/DesktopReviewService.h"
#include "data/locale/LanguageSetting.h"
#include "data/profile/User.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "host/ScreenshotTarget.h"
#include "host/autoplay/AutoplayBot.h"
#include "host/stagecheck/StageCheckRun.h"
#ifdef KESTRUN_HAVE_PLATFORM
#include "engine/render/FrontEnd.h"
#endif

#ifndef KESTRUN_SOURCE_ASSETS
#define KESTRUN_SOURCE_ASSETS ""
#endif

namespace Kestrun {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) {
    gInterrupted = 1;
}

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// With no window to close, a run without --frames stops after this many.
constexpr int kDefaultHeadlessFrames = 600;
// A headless autoplay run without --frames may take this many frames a stage
// (ten minutes of game at 60 frames a second) before it is called stuck.
constexpr int kAutoplayFramesPerStage = 36000;
constexpr int kAutoplayDefaultStages = 20;

bool IsAssetsFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder / "Scenes", ec);
}

// The folder named on the command line must be one: a typing mistake should
// not quietly run the game from somewhere else. The environment variable and
// the places next to the program are looked at in turn otherwise.
std::filesystem::path FindAssets(const LaunchOptions& options, const char* argv0) {
    namespace fs = std::filesystem;
    if (!options.assetsDir.empty()) {
        if (IsAssetsFolder(options.assetsDir)) return options.assetsDir;
        engine::Log::Error("[GameHost] --assets " + options.assetsDir +
                           ": not an assets folder (it needs a Scenes folder inside)");
        return {};
    }
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("KESTRUN_ASSETS"); env && *env) {
        if (IsAssetsFolder(env)) return env;
        engine::Log::Warning(std::string("[GameHost] KESTRUN_ASSETS=") + env +
                             " is not an assets folder; looking next to the program");
    }
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    if (!ec) candidates.push_back(exe.parent_path() / "assets");
    candidates.emplace_back(KESTRUN_SOURCE_ASSETS);
    for (const fs::path& c : candidates)
        if (IsAssetsFolder(c)) return c;
    engine::Log::Error("[GameHost] the game's assets folder was not found; pass --assets D");
    return {};
}

// A scene document that does not parse would otherwise load as an empty scene
// and the run would carry on as if it had started.
bool FirstSceneReadable(const std::string& name) {
    const std::string document = "Scenes/" + name;
    if (!engine::Resources::ReadText(document)) return true;  // built in code, or missing: the load says
    if (engine::Resources::LoadTemplateRoots(document)) return true;
    engine::Log::Error("[GameHost] the first scene cannot be read: " + name);
    return false;
}

std::vector<std::string> ReadBuildScenes() {
    auto text = engine::Resources::ReadText("Scenes/BuildList");
    if (!text) return {};
    engine::Json list = engine::Json::parse(*text, nullptr, false);
    std::vector<std::string> names;
    if (!list.is_array()) {
        engine::Log::Error("[GameHost] Scenes/BuildList is not a JSON array of scene names");
        return names;
    }
    for (const auto& n : list)
        if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

// What the run opens first. A scene of the build other than the first is
// reached through the first (the loader), which starts the app's services
// (profile, tables, audio, analytics, ads) before it opens that scene, as the
// game itself would; any other scene opens directly, without them.
std::string FirstScene(const LaunchOptions& options, const std::vector<std::string>& build) {
    if (options.scene.empty()) return build.empty() ? "" : build.front();
    const auto at = std::find(build.begin(), build.end(), options.scene);
    if (at == build.begin()) return options.scene;
    if (at != build.end()) {
        Quillnest::Core::Loader::NextSceneIdx = static_cast<int>(at - build.begin());
        engine::Log::Info("[GameHost] --scene " + options.scene + ": " + build.front() +
                          " starts the app's services first, then opens it");
        return build.front();
    }
    engine::Log::Info("[GameHost] --scene " + options.scene +
                      " is not a scene of the build: it opens directly, without the app's services "
                      "(static tables, audio manager, analytics and ads are not started)");
    return options.scene;
}

}  // namespace

int RunGame(const LaunchOptions& options, const char* argv0) {
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    const auto assets = FindAssets(options, argv0);
    if (assets.empty()) return 2;
    if (options.checkStages) return StageCheck::RunStageCheck(assets, std::cout);
    if (!options.screenshot.empty()) {
        if (const std::string problem = ScreenshotTargetProblem(options.screenshot); !problem.empty()) {
            engine::Log::Error("[GameHost] cannot write the screenshot: " + problem);
            return 2;
        }
    }
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec || !std::filesystem::is_directory(options.screenshotDir, ec)) {
            engine::Log::Error("[GameHost] --screenshot-dir " + options.screenshotDir +
                               ": not a folder the pictures can go in");
            return 2;
        }
    }
    engine::Resources::SetRoots({assets});
    if (!options.dataDir.empty()) engine::DataPaths::SetPersistent(options.dataDir);
    engine::Settings::Open(engine::DataPaths::Persistent() / "settings.json");
    if (!options.lang.empty())
        if (const auto language = LanguageForCode(options.lang))
            Quillnest::Statics::LanguageSetting::Set(*language);
    Quillnest::Core::AnalyticsSwitch::SetOffForThisRun(options.noAnalytics);
    Quillnest::Ads::AdAnalyticsForwarder::Install();
    // With nobody at the window, a script closes the ads and answers the rating card.
    Quillnest::Ads::DesktopAdSettings::OverrideMode(Quillnest::Ads::ParseAdServiceMode(options.ads));
    Quillnest::Ads::DesktopAdSettings::SetScriptedViewer(options.headless || options.autoplay);
    Quillnest::Core::DesktopReviewService::SetScriptedPlayer(options.headless || options.autoplay);
    const uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::random_device{}()));
    engine::Random::InitState(seed);
    engine::Log::Info("[GameHost] assets " + assets.string() + ", data " +
                      engine::DataPaths::Persistent().string() + ", seed " + std::to_string(seed));

    engine::SceneManager::SetBuildScenes(ReadBuildScenes());
    const FileStamp screenshotBefore = StampOf(options.screenshot);
    int exitCode = 0;
    {
        // The first scene's application object loads the profile and the tables.
        engine::Engine engine;
        const std::string first = FirstScene(options, engine::SceneManager::BuildScenes());
        if (first.empty()) {
            engine::Log::Error("[GameHost] no scene to start with: <empty build list>");
            exitCode = 2;
        } else if (!FirstSceneReadable(first)) {
            exitCode = 2;
        } else if (!engine::SceneManager::LoadSceneNow(first)) {
            engine::Log::Error("[GameHost] no scene to start with: " + first);
            exitCode = 2;
        } else {
            int ran = -1;
            std::unique_ptr<Autoplay::AutoplayBot> bot;
            if (options.autoplay) {
                Autoplay::BotConfig config;
                config.stages = options.stages;
                config.report = options.report;
                config.screenshotDir = options.screenshotDir;
                config.takeResultVideo =
                    Quillnest::Ads::DesktopAdSettings::Current().mode == Quillnest::Ads::AdServiceMode::fill;
                bot = std::make_unique<Autoplay::AutoplayBot>(engine, std::move(config));
            }
#ifdef KESTRUN_HAVE_PLATFORM
            // The desktop front end runs the frames itself: a window, or an
            // offscreen render when a screenshot is asked for. It answers -1
            // when it cannot start (it says why), and the run goes headless.
            if (!options.headless && engine::GetFrontEndRunner()) {
                engine::FrontEndRequest request;
                request.frames = options.frames.value_or(-1);
                request.screenshot = options.screenshot;
                request.windowWidth = options.windowWidth.value_or(0);
                request.windowHeight = options.windowHeight.value_or(0);
                ran = engine::GetFrontEndRunner()(engine, request);
            } else if (!options.headless) {
                engine::Log::Warning("[GameHost] this build has no window front end; running headless");
            }
#else
            if (!options.headless)
                engine::Log::Warning("[GameHost] this build has no window front end; running headless");
#endif
            if (ran < 0 && !options.screenshot.empty()) {
                // Frames without a renderer could never give the picture.
                engine::Log::Error("[GameHost] no renderer could start, so no screenshot can be taken");
                ran = 0;
                exitCode = 1;
            } else if (ran < 0) {
                const int frames = options.frames.value_or(
                    options.autoplay
                        ? kAutoplayFramesPerStage * options.stages.value_or(kAutoplayDefaultStages)
                        : kDefaultHeadlessFrames);
                std::signal(SIGINT, OnInterrupt);
                std::signal(SIGTERM, OnInterrupt);
                ran = 0;
                while (ran < frames && !engine.quitRequested() && !gInterrupted) {
                    engine.Step(kHeadlessFrameSeconds);
                    ++ran;
                }
            }
            if (bot) {
                engine::Log::Info("[GameHost] autoplay played " + std::to_string(bot->records().size()) +
                                  " stages");
                if (bot->anyStageFailed()) {
                    engine::Log::Error("[GameHost] autoplay failed a stage");
                    exitCode = 1;
                } else if (bot->missedScreenshots() > 0) {
                    engine::Log::Error("[GameHost] autoplay took no picture of " +
                                       std::to_string(bot->missedScreenshots()) + " stage end(s) in " +
                                       options.screenshotDir);
                    exitCode = 1;
                } else if (options.stages && !bot->finished() && !options.frames) {
                    engine::Log::Error("[GameHost] autoplay stopped before it played " +
                                       std::to_string(*options.stages) + " stages");
                    exitCode = 1;
                }
            }
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            engine::Log::Info("[GameHost] ran " + std::to_string(ran) + " frames; scene " +
                              (active ? active->name() : std::string("<none>")));
            // Only the file can tell: the renderer may have been missing, or the
            // write may have failed after the frames ran.
            if (exitCode == 0 && !options.screenshot.empty() &&
                !ScreenshotWritten(options.screenshot, screenshotBefore)) {
                engine::Log::Error("[GameHost] no screenshot was written to " + options.screenshot);
                exitCode = 1;
            }
        }
        Quillnest::Core::User::Save();
    }
    engine::Settings::Close();
    return exitCode;
}

}  // namespace Kestrun
