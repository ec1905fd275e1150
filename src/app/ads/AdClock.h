// The clock of ad pacing and ad time stamps: UTC, so moving between time zones
// or a daylight-saving change can neither open nor close the ad windows. Tests
// replace it to play a day change.
#pragma once

#include <chrono>
#include <functional>

namespace Quillnest::Ads::AdClock {

using Clock = std::chrono::system_clock;

Clock::time_point UtcNow();
// An empty function returns to the system clock.
void Override(std::function<Clock::time_point()> now);

}  // namespace Quillnest::Ads::AdClock
