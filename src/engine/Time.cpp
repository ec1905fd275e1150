#include "engine/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::state_;

float Time::DeltaTime() {
    return state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return state_.unscaledDeltaTime;
}
double Time::ScaledTime() {
    return state_.scaledTime;
}
double Time::UnscaledTime() {
    return state_.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return state_.realtime;
}
float Time::TimeScale() {
    return state_.timeScale;
}
void Time::SetTimeScale(float scale) {
    state_.timeScale = std::max(scale, 0.f);
}
float Time::FixedDeltaTime() {
    return state_.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    state_.fixedDeltaTime = std::max(seconds, 0.0001f);
}
bool Time::InFixedStep() {
    return state_.inFixedStep;
}
int Time::FrameCount() {
    return state_.frameCount;
}
int Time::TargetFrameRate() {
    return state_.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    state_.targetFrameRate = fps;
}

}  // namespace engine
