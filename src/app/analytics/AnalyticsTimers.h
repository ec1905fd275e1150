// Named, pausable timers on the analytics clock, as the game-analytics kit keeps
// them: how long a rewarded video played, leaving out the time the application
// spent paused in the background.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/analytics/AnalyticsClock.h"

namespace Quillnest::Core {

class AnalyticsTimers {
  public:
    void Start(std::string_view key);   // starts over when already running
    void Pause(std::string_view key);   // unknown or paused: nothing
    void Resume(std::string_view key);  // unknown or running: nothing
    // The counted milliseconds, and the timer is forgotten; nothing when unknown.
    std::optional<int64_t> Stop(std::string_view key);
    bool IsRunning(std::string_view key) const;

  private:
    struct Timer {
        std::chrono::steady_clock::duration counted{};
        std::optional<AnalyticsClock::TimePoint> runningSince;
    };
    std::map<std::string, Timer, std::less<>> timers_;
};

}  // namespace Quillnest::Core
