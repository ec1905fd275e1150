// The clock the analytics measure with: play times and ad timers. It is a
// steady clock, so a changed wall clock or time zone cannot make a play last a
// negative or a day-long time. Tests replace it to play out time.
#pragma once

#include <chrono>
#include <functional>

namespace Quillnest::Core::AnalyticsClock {

using TimePoint = std::chrono::steady_clock::time_point;

TimePoint Now();
// An empty function returns to the steady clock.
void Override(std::function<TimePoint()> now);

}  // namespace Quillnest::Core::AnalyticsClock
