#include "host/GameHost.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "host/StartupData.h"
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

std::filesystem::path FindAssets(const LaunchOptions& options, const char* argv0) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (!options.assetsDir.empty()) candidates.emplace_back(options.assetsDir);
    if (const char* env = std::getenv("KESTRUN_ASSETS"); env && *env) candidates.emplace_back(env);
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    if (!ec) candidates.push_back(exe.parent_path() / "assets");
    candidates.emplace_back(KESTRUN_SOURCE_ASSETS);
    for (const fs::path& c : candidates) {
        if (!c.empty() && fs::is_directory(c / "Scenes", ec)) return c;
    }
    return {};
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

}  // namespace

int RunGame(const LaunchOptions& options, const char* argv0) {
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    const auto assets = FindAssets(options, argv0);
    if (assets.empty()) {
        engine::Log::Error("[GameHost] the game's assets folder was not found; pass --assets D");
        return 2;
    }
    engine::Resources::SetRoots({assets});
    if (!options.dataDir.empty()) engine::DataPaths::SetPersistent(options.dataDir);
    engine::Settings::Open(engine::DataPaths::Persistent() / "settings.json");
    const uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::random_device{}()));
    engine::Random::InitState(seed);
    engine::Log::Info("[GameHost] assets " + assets.string() + ", data " +
                      engine::DataPaths::Persistent().string() + ", seed " + std::to_string(seed));

    engine::SceneManager::SetBuildScenes(ReadBuildScenes());
    int exitCode = 0;
    {
        engine::Engine engine;
        LoadStartupData();
        const auto& build = engine::SceneManager::BuildScenes();
        const std::string first =
            !options.scene.empty() ? options.scene : (build.empty() ? "" : build.front());
        if (first.empty() || !engine::SceneManager::LoadSceneNow(first)) {
            engine::Log::Error("[GameHost] no scene to start with: " +
                               (first.empty() ? "<empty build list>" : first));
            exitCode = 2;
        } else {
            int ran = -1;
#ifdef KESTRUN_HAVE_PLATFORM
            // The desktop front end runs the frames itself: a window, or an
            // offscreen render when a screenshot is asked for. It answers -1
            // when it cannot start (no video at all), and the run goes headless.
            if (!options.headless && engine::GetFrontEndRunner()) {
                engine::FrontEndRequest request;
                request.frames = options.frames.value_or(-1);
                request.screenshot = options.screenshot;
                ran = engine::GetFrontEndRunner()(engine, request);
            }
#endif
            if (ran < 0) {
                if (!options.headless)
                    engine::Log::Warning(
                        "[GameHost] this build has no window front end yet; running headless");
                const int frames = options.frames.value_or(kDefaultHeadlessFrames);
                std::signal(SIGINT, OnInterrupt);
                std::signal(SIGTERM, OnInterrupt);
                ran = 0;
                while (ran < frames && !engine.quitRequested() && !gInterrupted) {
                    engine.Step(kHeadlessFrameSeconds);
                    ++ran;
                }
            }
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            engine::Log::Info("[GameHost] ran " + std::to_string(ran) + " frames; scene " +
                              (active ? active->name() : std::string("<none>")));
        }
        Quillnest::Core::User::Save();
    }
    engine::Settings::Close();
    return exitCode;
}

}  // namespace Kestrun
