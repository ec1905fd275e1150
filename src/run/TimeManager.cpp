/*
 * Scales the engine delta into a game delta through a map of named multipliers. A slow or stop
 * motion starts its timer and adds a multiplier; the timer's alarm, hooked in InitSingleton, or an
 * explicit end call removes it again. Update adds to the game time first and then advances both
 * timers. Without a manager the delta readers return the plain engine delta.
 */
#include "run/TimeManager.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/Time.h"

ENGINE_REGISTER_TYPE(Kestrun::TimeManager, "Kestrun::TimeManager") {}

namespace Kestrun {

std::function<float()>& TimeManager::SlowMotionMultSource() {
    static std::function<float()> source;
    return source;
}

void TimeManager::SetSlowMotionMultSource(std::function<float()> source) {
    SlowMotionMultSource() = std::move(source);
}

// Multipliers combine as a product: 0.3 and 0.5 give 0.15, and the stop motion's 0 brings the
// whole scale to 0.
float TimeManager::CurrentTimeScale() const {
    float scale = 1.f;
    for (const auto& [key, mult] : timeScaleMult) scale *= mult;
    return scale;
}

float TimeManager::timeScale() {
    TimeManager* tm = Shared();
    return tm ? tm->CurrentTimeScale() : 1.f;
}

float TimeManager::deltaTime() {
    TimeManager* tm = Shared();
    const float engineDelta = engine::Time::DeltaTime();
    if (!tm) return engineDelta;
    // Only a running stop motion holds time back; a cut-short one leaves a
    // remainder on its stopped timer that must not freeze the game.
    const float held = tm->stopMotionTimer.timeOver ? 0.f : tm->stopMotionTimer.remainTime();
    // The clamp keeps the game clock from running backwards: a frame of 0.016 s with 0.2 s held
    // gives -0.184 before scaling.
    return std::max((engineDelta - held) * tm->CurrentTimeScale(), 0.f);
}

float TimeManager::deltaTime_ignoreStopMotion() {
    TimeManager* tm = Shared();
    const float engineDelta = engine::Time::DeltaTime();
    if (!tm) return engineDelta;
    float scale = 1.f;
    for (const auto& [key, mult] : tm->timeScaleMult)
        if (key != kStopMotionKey) scale *= mult;
    return engineDelta * scale;
}

double TimeManager::gameTime() {
    TimeManager* tm = Shared();
    return tm ? tm->gameTime_ : 0.0;
}

void TimeManager::InitSingleton() {
    // Hooked once, at creation, so a motion started before the first frame
    // still ends by itself.
    if (alarmsHooked_) return;
    alarmsHooked_ = true;
    engine::Ref<TimeManager> self(this);
    stopMotionTimer.AddAlarmListener([self] {
        if (self) self->EndStopMotion();
    });
    slowMotionTimer.AddAlarmListener([self] {
        if (self) self->EndSlowMotion();
    });
}

void TimeManager::Update() {
    // The frame's game delta as it stood when the frame began, before this
    // frame's advance can end a motion.
    gameTime_ += static_cast<double>(deltaTime());
    const float engineDelta = engine::Time::DeltaTime();
    // The timers are fed the engine delta because the game delta is 0 during a stop motion, and a
    // timer fed that would never run out.
    slowMotionTimer.ElapsedTime(engineDelta);
    stopMotionTimer.ElapsedTime(engineDelta);
}

void TimeManager::AddTimeScaleMult(const std::string& id, float mult) {
    // The same id overwrites its earlier value, so starting a slow motion of 0.3 twice leaves 0.3,
    // not 0.09.
    timeScaleMult[id] = mult;
    onTimeScaleChanged.Invoke(CurrentTimeScale());
}

void TimeManager::RemoveTimeScaleMult(const std::string& id) {
    timeScaleMult.erase(id);
    onTimeScaleChanged.Invoke(CurrentTimeScale());
}

void TimeManager::StopMotion(float time) {
    if (time <= 0.f) return;
    stopMotionTimer.StartTimer(time);
    AddTimeScaleMult(kStopMotionKey, 0.f);
}

void TimeManager::EndStopMotion() {
    if (!stopMotionTimer.timeOver) stopMotionTimer.ResetAndStop();
    RemoveTimeScaleMult(kStopMotionKey);
}

void TimeManager::SlowMotion(float time) {
    const auto& source = SlowMotionMultSource();
    // The source is read at each call, so a changed stage value applies from the next slow motion;
    // with no source set the multiplier is 0.3.
    SlowMotion(time, source ? source() : kDefaultSlowMotionMult);
}

void TimeManager::SlowMotion(float time, float timeScaleMultiplier) {
    if (time <= 0.f) return;
    slowMotionTimer.StartTimer(time);
    AddTimeScaleMult(kSlowMotionKey, timeScaleMultiplier);
}

void TimeManager::EndSlowMotion() {
    if (!slowMotionTimer.timeOver) slowMotionTimer.ResetAndStop();
    RemoveTimeScaleMult(kSlowMotionKey);
}

// Multipliers added under other ids are dropped too, while gameTime_ keeps its sum.
void TimeManager::ResetTimer() {
    stopMotionTimer.ResetAndStop();
    slowMotionTimer.ResetAndStop();
    timeScaleMult.clear();
}

}  // namespace Kestrun
