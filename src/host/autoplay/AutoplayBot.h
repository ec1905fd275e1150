// The autoplay bot: plays the game from the lobby through runs, the end game
// and the result to the next stage, the way a person would. It only injects
// input (pointer presses and drags) and only reads what a player can see:
// where the enemies and items ahead are and the levels over their heads. It
// never changes game state itself. Each stage it plays becomes a StageRecord.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "host/autoplay/StageReport.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Kestrun {
class BattleManager;
}

namespace Kestrun::Autoplay {

struct BotConfig {
    std::optional<int> stages;     // stop after this many stages
    std::filesystem::path report;  // empty: no report
    bool takeResultVideo = false;  // the scripted ads reward a watched video
    int maxAttempts = 3;           // a stage failed this often ends the run
    // An attempt still going after this many seconds of play (the engine's
    // unscaled clock, so a window drawing faster than 60 frames a second gets
    // the same time as a headless run) is stuck: nothing the bot can press
    // would end it, and the run ends there, the attempts played so far in its
    // record.
    double attemptSecondsLimit = 180.0;
    // Empty: no pictures. Otherwise each stage's end screen is written here
    // as stage_NN.png (the final attempt's, like the report).
    std::filesystem::path screenshotDir;
};

class AutoplayBot {
  public:
    AutoplayBot(engine::Engine& engine, BotConfig config);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    const std::vector<StageRecord>& records() const { return records_; }
    // All asked-for stages were played (or one was failed too often).
    bool finished() const { return finished_; }
    bool anyStageFailed() const;
    // Stages whose end screen could not be captured or written.
    int missedScreenshots() const { return missedScreenshots_; }

  private:
    struct Attempt {
        bool active = false;
        int stage = 0;
        int wave = 0;
        int frames = 0;
        double gameSeconds = 0.0;
        double playSeconds = 0.0;  // unscaled: what the stuck check counts
        int level = 0;
        int coinsBefore = 0;
        int diamonds = 0;
        double multiplier = 1.0;
        bool died = false;
        bool reachedResult = false;
        bool screenshotTaken = false;
        bool screenshotWritten = false;
        std::set<const void*> killed;
    };

    void Tick();
    void InLobby(BattleManager& bm);
    void InRun(BattleManager& bm);
    void InResult();
    void BeginAttempt(BattleManager& bm);
    void EndAttempt();
    void Observe(BattleManager& bm);
    void ReleaseDrag();
    // The current frame as the attempt's end screen, once per attempt.
    void CaptureEndScreen();
    // Press and release at a screen point, one frame apart.
    void Tap(glm::vec2 at);
    engine::GameObject* FindStartArea(BattleManager& bm) const;
    float ChooseLane(BattleManager& bm) const;

    engine::Engine& engine_;
    BotConfig config_;
    int systemId_ = -1;
    const BattleManager* seenManager_ = nullptr;
    int frame_ = 0;
    bool pressedStart_ = false;
    int firstPressFrame_ = 0;
    int cooldown_ = 0;  // frames until the next press
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.f};
    bool dragging_ = false;
    glm::vec2 dragAt_{0.f};
    bool videoTried_ = false;
    Attempt attempt_;
    int attemptsThisStage_ = 0;
    int deathsThisStage_ = 0;
    std::set<const void*> lastAlive_;
    std::vector<StageRecord> records_;
    bool finished_ = false;
    bool gaveUp_ = false;
    int missedScreenshots_ = 0;
};

}  // namespace Kestrun::Autoplay
