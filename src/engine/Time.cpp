/*
 * Serves clock queries from the current engine's TimeState, or from a default one when no engine
 * exists, so reads work at any time. Setters change the engine's state in place and do nothing
 * without an engine.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {

const TimeState& Read() {
    static const TimeState atStart;
    const Engine* engine = Engine::Current();
    return engine ? engine->time() : atStart;
}

// Null without an engine: there is no clock to set.
TimeState* Write() {
    Engine* engine = Engine::Current();
    return engine ? &engine->time() : nullptr;
}

}  // namespace

// Inside a fixed step this is the fixed length, so code run from either kind of update gets the
// step it is advancing by.
float Time::DeltaTime() {
    const TimeState& s = Read();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}
double Time::ScaledTime() {
    return Read().scaledTime;
}
double Time::UnscaledTime() {
    return Read().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return Read().realtime;
}
float Time::TimeScale() {
    return Read().timeScale;
}
// Negative scales become 0, so scaled time cannot be set to run backwards.
void Time::SetTimeScale(float scale) {
    if (TimeState* s = Write()) s->timeScale = std::max(scale, 0.f);
}
float Time::FixedDeltaTime() {
    return Read().fixedDeltaTime;
}
// The floor keeps the step above zero: 0 is stored as 0.0001.
void Time::SetFixedDeltaTime(float seconds) {
    if (TimeState* s = Write()) s->fixedDeltaTime = std::max(seconds, 0.0001f);
}
bool Time::InFixedStep() {
    return Read().inFixedStep;
}
int Time::FrameCount() {
    return Read().frameCount;
}
int Time::TargetFrameRate() {
    return Read().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    if (TimeState* s = Write()) s->targetFrameRate = fps;
}

}  // namespace engine
