// Shared by the stage benchmarks: a scratch folder for the profile the runs
// write, a run started from the lobby at a chosen stage, and the shipped stage
// that registers the most enemies when its run starts.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "data/profile/User.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/DataPaths.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/UITestDriver.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"

namespace stage_bench {

// The profile goes to a folder of this process's own, removed at exit.
class ScratchProfile {
  public:
    ScratchProfile()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kestrun_stage_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::DataPaths::SetPersistent(folder_);
        Quillnest::Core::User::Unload();
    }
    ~ScratchProfile() {
        Quillnest::Core::User::Unload();
        engine::DataPaths::SetPersistent({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

  private:
    std::filesystem::path folder_;
};

inline void UseScratchProfile() {
    static ScratchProfile profile;
}

inline void UseShippedGame() {
    UseScratchProfile();
    engine::Log::SetConsoleOutput(false);
    engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
    engine::SceneManager::SetBuildScenes({"Boot", "GameScene", "EmptyScene"});
}

// Loads the game scene at `stage`; the next frame starts it.
inline void LoadStage(int stage) {
    engine::SceneManager::LoadSceneNow("GameScene");
    Quillnest::Core::User::SetStage(stage);
}

// The lobby's start area, pressed: the run begins.
inline void PressStart() {
    engine::ui::PressButton("LobbyCanvas/Lobby/StartArea");
}

// Everything a run left behind that outlives its engine.
inline void ReleaseRun() {
    Kestrun::ObjectPoolingManager::ReleasePool();
    engine::Resources::ClearCache();
}

struct Busiest {
    int stage = 1;
    size_t enemies = 0;
};

// Starts each shipped wave once, headless, and keeps the one with the most
// registered enemies. Call it with no engine alive.
inline Busiest FindBusiestStage() {
    UseShippedGame();
    Busiest best;
    int waves = 1;
    for (int stage = 1; stage <= waves; ++stage) {
        {
            engine::Engine engine;
            engine.Service<engine::InputDevice>().SetScreenSize(540, 960);
            LoadStage(stage);
            engine.Step(1.0 / 60.0);
            engine.Step(1.0 / 60.0);
            PressStart();
            engine.Step(1.0 / 60.0);
            if (Kestrun::BattleManager* bm = Kestrun::BattleManager::Find()) {
                waves = bm->config().totalWaveCount;
                if (bm->enemies.size() > best.enemies) best = {stage, bm->enemies.size()};
            }
        }
        ReleaseRun();
    }
    engine::Log::SetConsoleOutput(true);
    return best;
}

inline const Busiest& BusiestStage() {
    static const Busiest busiest = FindBusiestStage();
    return busiest;
}

}  // namespace stage_bench
