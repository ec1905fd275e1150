/*
 * Accumulates the owner's deltas and invokes the listeners once the total passes the alarm.
 */
#include "run/GameTimer.h"

#include <algorithm>

namespace Kestrun {

float GameTimer::remainTime() const {
    return std::max(_alarmTime - time, 0.f);
}

float GameTimer::elapsedRate() const {
    if (_alarmTime == 0.f) return -1.f;
    return std::clamp(time / _alarmTime, 0.f, 1.f);
}

void GameTimer::StartTimer(float alarm) {
    timeOver = false;
    time = 0.f;
    _alarmTime = alarm;
}

void GameTimer::ResetAndStop() {
    time = 0.f;
    _alarmTime = 0.f;
    timeOver = true;
}

void GameTimer::ResetTimer() {
    timeOver = false;
    time = 0.f;
    _alarmTime = 0.f;
}

void GameTimer::ElapsedTime(float deltaTime) {
    if (timeOver) return;
    time += deltaTime;
    // Strictly greater: a time exactly equal to the alarm waits for the next step.
    if (_alarmTime > 0.f && time > _alarmTime) {
        // A repeating timer fires once per call; a long step carries the excess over.
        if (repeat) {
            time -= _alarmTime;
        } else {
            time = _alarmTime;
            // State is settled before the listeners run, so one that calls StartTimer here keeps
            // its new period.
            timeOver = true;
        }
        events.Invoke();
    }
}

}  // namespace Kestrun
