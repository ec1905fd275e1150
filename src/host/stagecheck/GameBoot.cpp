/*
 * Reads the scene list, loads its first scene and steps the engine until the game scene is the
 * active one. Each stage needs the one before it, and the first that fails ends the boot with a
 * message; an empty string means success.
 */
#include "host/stagecheck/GameBoot.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "run/BattleManager.h"

namespace Kestrun::StageCheck {
namespace {

// The loader opens the game scene within a few frames; ten seconds of them
// mean it never will.
constexpr int kMaxBootFrames = 600;
constexpr double kFrameSeconds = 1.0 / 60.0;

bool GameSceneOpen() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == BattleManager::kGameSceneName;
}

}  // namespace

std::string BootToGameScene() {
    const auto text = engine::Resources::ReadText("Scenes/BuildList");
    // Parsing with exceptions off gives a discarded value for malformed text, which is not an
    // array, so bad JSON and a missing file both end in the empty-list message below.
    const nlohmann::json list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<std::string> scenes;
    if (list.is_array())
        for (const auto& n : list)
            if (n.is_string()) scenes.push_back(n.get<std::string>());
    if (scenes.empty()) return "the build has no scene list (Scenes/BuildList)";
    engine::SceneManager::SetBuildScenes(scenes);
    if (!engine::SceneManager::LoadSceneNow(scenes.front()))
        return "the first scene " + scenes.front() + " does not load";
    engine::Engine* engine = engine::Engine::Current();
    // The scene is checked before each step, so no frame runs once it is open. Without an engine
    // the loop is skipped and the check below gives the answer.
    for (int i = 0; engine && i < kMaxBootFrames && !GameSceneOpen(); ++i) engine->Step(kFrameSeconds);
    if (!GameSceneOpen()) return std::string("the first scene did not open ") + BattleManager::kGameSceneName;
    return {};
}

}  // namespace Kestrun::StageCheck
