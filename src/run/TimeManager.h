// The game's own clock on top of the engine's: named multipliers combine into
// the game time scale; slow motion and stop motion each run on a timer that
// ends them. Everything that moves in a run advances by TimeManager::deltaTime().
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Event.h"
#include "kit/MonoSingleton.h"
#include "run/GameTimer.h"

namespace Kestrun {

class TimeManager : public MonoSingleton<TimeManager> {
  public:
    static constexpr const char* kSlowMotionKey = "slowMotion";
    static constexpr const char* kStopMotionKey = "stopMotion";
    // Slow-motion multiplier of a fresh stage configuration.
    static constexpr float kDefaultSlowMotionMult = 0.3f;

    engine::FloatEvent onTimeScaleChanged;
    GameTimer stopMotionTimer;
    GameTimer slowMotionTimer;
    std::map<std::string, float> timeScaleMult;

    // The product of all multipliers (1 with none).
    static float timeScale();
    // The game delta: 0 during a stop motion, shrunk during a slow motion.
    static float deltaTime();
    // The engine delta times every multiplier but the stop motion's.
    static float deltaTime_ignoreStopMotion();
    // Seconds of game time so far: the sum of the game deltas of every frame
    // this manager has lived through. It stands still during a stop motion and
    // runs slow during a slow motion; the game-clock waits read it.
    static double gameTime();

    // Where SlowMotion(time) reads the stage's slow-motion multiplier; the
    // battle manager points it at the stage configuration.
    static void SetSlowMotionMultSource(std::function<float()> source);

    void AddTimeScaleMult(const std::string& id, float mult);
    void RemoveTimeScaleMult(const std::string& id);
    void StopMotion(float time);
    void EndStopMotion();
    void SlowMotion(float time);
    void SlowMotion(float time, float timeScaleMultiplier);
    void EndSlowMotion();
    // Stops both motions for good and forgets every multiplier, silently.
    void ResetTimer();

    float CurrentTimeScale() const;

  protected:
    void InitSingleton() override;
    void Update() override;

  private:
    static std::function<float()>& SlowMotionMultSource();
    bool alarmsHooked_ = false;
    double gameTime_ = 0.0;
};

}  // namespace Kestrun
