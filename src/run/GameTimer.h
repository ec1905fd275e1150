// The small alarm timer of the run (combo windows, invincibility, sound rest
// periods, effect lifetimes). Its owner advances it with whatever delta it
// chooses; it fires its listeners when the alarm time is passed.
#pragma once

#include <functional>

#include "engine/Event.h"

namespace Kestrun {

class GameTimer {
  public:
    using ListenerId = engine::VoidEvent::ListenerId;

    bool timeOver = true;  // stopped: never started, stopped, or its single alarm fired
    float time = 0.f;      // seconds accumulated since the start
    bool repeat = false;   // after an alarm, start the next period instead of stopping
    engine::VoidEvent events;

    // 0 or less means no alarm.
    float alarmTime() const { return _alarmTime; }
    float remainTime() const;
    // time / alarmTime clamped to [0, 1], or -1 without an alarm.
    float elapsedRate() const;

    void StartTimer(float alarm);
    void SetRepeat(bool value) { repeat = value; }
    void Stop() { timeOver = true; }
    void ResetAndStop();
    // Running, from 0, without an alarm.
    void ResetTimer();
    void ElapsedTime(float deltaTime);

    ListenerId AddAlarmListener(std::function<void()> action) { return events.Subscribe(std::move(action)); }
    void RemoveAlarmListener(ListenerId id) { events.Unsubscribe(id); }
    void RemoveAllAlarmListener() { events.Clear(); }

  private:
    float _alarmTime = 0.f;
};

}  // namespace Kestrun
